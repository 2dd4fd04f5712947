#!/usr/bin/env bash
# Fails when the quoted includes of app/, cli/, id3/ and tools/ form a cycle, a header and its
# source taken as one module. The two windows know each other by design: the options window's
# edge back to the main window is left out.
#
# usage: tests/include_cycles.sh SOURCE_DIR
set -euo pipefail
cd "$1"

edges() {
    local file folder module include target
    for file in app/*.h app/*.cpp cli/*.h cli/*.cpp id3/*.h id3/*.cpp tools/*.h tools/*.cpp; do
        folder="${file%%/*}"
        module="${file%.*}"
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
            while read -r include; do
                [[ "$include" == */* ]] && target="${include%.*}" || target="$folder/${include%.*}"
                [ -e "$target.h" ] || [ -e "$target.cpp" ] || continue
                [ "$target" != "$module" ] || continue
                [ "$module $target" != "app/OptionsFrame app/MyMiniFrame" ] || continue
                echo "$module $target"
            done
    done
}

# tsort names the modules of a cycle and fails.
edges | sort -u | tsort >/dev/null
