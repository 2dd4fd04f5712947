#!/usr/bin/env bash
# Checks the program's quoted includes against the plan of rooms in docs/architecture.md: every
# include names a header of the including folder or of a folder the plan lets it use, and no
# modules (a header and its source taken as one) include one another in a cycle. Header names are
# unique across the folders, so an include is found by its name alone.
#
# usage: tests/include_plan.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# The plan: the fenced block after the "include plan" marker, one "room: rooms it may use" a line.
declare -A allowed=()
folders=()
while IFS= read -r line; do
    room="${line%%:*}"
    folders+=("$room")
    allowed["$room"]=" $room ${line#*:} "
done < <(awk '/<!-- include plan -->/ { marker = 1; next }
              marker && /^```/ { if (inside) exit; inside = 1; next }
              inside' docs/architecture.md)

if [ ${#folders[@]} -eq 0 ]; then
    echo "no include plan found in docs/architecture.md" >&2
    exit 1
fi

# The folder that holds a header or source name, or nothing outside the program.
folder_of() {
    local folder
    for folder in "${folders[@]}"; do
        if [ -e "$folder/$1.h" ] || [ -e "$folder/$1.cpp" ]; then
            echo "$folder"
            return
        fi
    done
}

failed=0
edges=()
for folder in "${folders[@]}"; do
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        module="${file%.*}"
        while read -r include; do
            name="$(basename "${include%.*}")"
            target="$(folder_of "$name")"
            [ -n "$target" ] || continue
            if [[ "${allowed[$folder]}" != *" $target "* ]]; then
                echo "$file includes $include from $target/, which the plan does not let $folder/ use" >&2
                failed=1
            fi
            [ "$target/$name" != "$module" ] && edges+=("$module $target/$name")
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done
done

# tsort names the modules of a cycle and fails.
printf '%s\n' "${edges[@]}" | sort -u | tsort >/dev/null || failed=1
exit "$failed"
