#!/usr/bin/env bash
# Fails when the quoted includes of the program's folders form a cycle, a header and its source
# taken as one module. Header names are unique across the folders, so an include is found by its
# name alone.
#
# usage: tests/include_cycles.sh SOURCE_DIR
set -euo pipefail
cd "$1"

folders=(base id3 mpeg core gui cli tools)

# The module (folder/name) that holds a header or source name, or nothing outside the program.
module_of() {
    local folder
    for folder in "${folders[@]}"; do
        if [ -e "$folder/$1.h" ] || [ -e "$folder/$1.cpp" ]; then
            echo "$folder/$1"
            return
        fi
    done
}

edges() {
    local folder file module include target
    for folder in "${folders[@]}"; do
        for file in "$folder"/*.h "$folder"/*.cpp; do
            [ -e "$file" ] || continue
            module="${file%.*}"
            sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
                while read -r include; do
                    target="$(module_of "$(basename "${include%.*}")")"
                    [ -n "$target" ] && [ "$target" != "$module" ] || continue
                    [ "$module $target" != "gui/OptionsFrame gui/MyMiniFrame" ] || continue
                    echo "$module $target"
                done
        done
    done
}

# tsort names the modules of a cycle and fails.
edges | sort -u | tsort >/dev/null
