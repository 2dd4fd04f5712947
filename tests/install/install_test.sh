#!/usr/bin/env bash
# Installs the build into scratch DESTDIRs, each of its two parts alone (the install components
# that the Debian packages follow: cli for tunewright-cli, gui for tunewright) and then both, and
# checks the installed trees. Starts the installed program from another working directory on the
# X display ($DISPLAY): its window must appear, run in that directory, carry its icon, and write a
# playlist typed as a relative path there. Then builds the two Debian packages with cpack and
# checks their files and that tunewright-cli depends on no wxWidgets or GTK library.
#
# Usage: install_test.sh <cmake> <build folder> <source folder> <version>
set -euo pipefail

cmake=$1
build=$2
source=$3
version=$4
cpack=$(dirname "$cmake")/cpack

scratch=$(mktemp -d)
program_pid=
cleanup() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill -KILL "$program_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The files of each part, under its prefix.
cli_files=(
    bin/tunewright-cli
    bin/tunewright-tagdump
    share/bash-completion/completions/tunewright-cli
    share/doc/tunewright-cli/changelog.gz
    share/doc/tunewright-cli/copyright
    share/man/man1/tunewright-cli.1.gz
    share/man/man1/tunewright-tagdump.1.gz
)
gui_files=(
    bin/tunewright
    share/applications/tunewright.desktop
    share/doc/tunewright/changelog.gz
    share/doc/tunewright/copyright
    share/icons/hicolor/16x16/apps/tunewright.png
    share/icons/hicolor/256x256/apps/tunewright.png
    share/icons/hicolor/32x32/apps/tunewright.png
    share/icons/hicolor/48x48/apps/tunewright.png
    share/man/man1/tunewright.1.gz
    share/tunewright/audio-x-generic.ico
)

# Installs into $scratch/<name> with the given prefix, only the given component where one is
# named; prints the installed prefix's folder.
install_tree() {
    local name=$1 prefix=$2 component=${3:-}
    local options=(--prefix "$prefix")
    [ -z "$component" ] || options+=(--component "$component")
    if ! DESTDIR="$scratch/$name" "$cmake" --install "$build" "${options[@]}" \
        >"$scratch/$name.log" 2>&1; then
        echo "FAIL: cmake --install ${options[*]} failed:" >&2
        cat "$scratch/$name.log" >&2
        exit 1
    fi
    echo "$scratch/$name$prefix"
}

# The files (and links) under a folder, one relative path a line, sorted.
files_under() {
    (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
}

# The folder holds exactly the files named after it, no more and no fewer.
check_files() {
    local root=$1 what=$2
    shift 2
    local expected actual
    expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
    actual=$(files_under "$root")
    [ "$actual" = "$expected" ] ||
        fail "$what: files missing (<) or not expected (>): $(diff <(echo "$expected") \
            <(echo "$actual") | grep '^[<>]' | tr '\n' ' ')"
}

# Index of the ICO frame of the given size.
ico_frame() {
    identify -format '%w %p\n' "$source/gui/audio-x-generic.ico" | awk -v s="$1" '$1 == s { print $2 }'
}

# A gzip file as Debian wants it: without a file name or time stamp, so that it builds
# reproducibly.
check_gzip() {
    local file=$1 prefix=$2
    gzip -t "$file" || fail "$prefix: $file is not a gzip file"
    # Header bytes 3 to 7: the flags (no file name) and the modification time, all zero.
    [ "$(od -A n -t x1 -j 3 -N 5 "$file" | tr -d ' ')" = 0000000000 ] ||
        fail "$prefix: $file carries a file name or a time stamp"
}

# Every program in bin/ has its manual page in section 1, gzipped and rendered by man without a
# warning.
check_man_pages() {
    local root=$1 prefix=$2
    local program name page warnings
    for program in "$root"/bin/*; do
        name=$(basename "$program")
        page=$root/share/man/man1/$name.1.gz
        if [ ! -f "$page" ]; then
            fail "$prefix: no manual page share/man/man1/$name.1.gz"
            continue
        fi
        check_gzip "$page" "$prefix"
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 \
            >"$scratch/page.txt") || fail "$prefix: man cannot render $name.1.gz"
        [ -z "$warnings" ] || fail "$prefix: man warns about $name.1.gz: $warnings"
        grep -q "^ *$name  *- " "$scratch/page.txt" ||
            fail "$prefix: $name.1.gz has no NAME line for $name"
    done
}

# The programs themselves, not launchers.
check_programs() {
    local root=$1 prefix=$2
    shift 2
    local program
    for program in "$@"; do
        if [ ! -x "$root/bin/$program" ]; then
            fail "$prefix: no program bin/$program"
        elif [ "$(head -c 4 "$root/bin/$program")" != $'\x7fELF' ]; then
            fail "$prefix: bin/$program is not an executable program"
        fi
    done
}

# One package's licence (Debian's machine-readable form) and changes of each version.
check_docs() {
    local root=$1 prefix=$2 package=$3
    local copyright=$root/share/doc/$package/copyright
    if [ -f "$copyright" ]; then
        local format='Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
        head -n 1 "$copyright" | grep -qxF "$format" ||
            fail "$prefix: the copyright file of $package is not in the machine-readable format"
        grep -qxF 'License: Expat' "$copyright" ||
            fail "$prefix: the copyright file of $package names no MIT licence"
    else
        fail "$prefix: no share/doc/$package/copyright"
    fi
    local changelog=$root/share/doc/$package/changelog.gz
    if [ -f "$changelog" ]; then
        check_gzip "$changelog" "$prefix"
    else
        fail "$prefix: no share/doc/$package/changelog.gz"
    fi
}

# What bash completion offers, one a line and sorted, when the words after "tunewright-cli" are
# typed in folder $1 and the last is completed with the completion file $2.
completions() {
    local folder=$1 file=$2
    shift 2
    (cd "$folder" && bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        shift
        COMP_WORDS=(tunewright-cli "$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _tunewright_cli tunewright-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' completion "$file" "$@")
}

# The installed completion offers the options, a file after -o, nothing for PATTERNS and a
# folder for a DIRECTORY.
check_completion() {
    local root=$1 prefix=$2
    local file=$root/share/bash-completion/completions/tunewright-cli
    if [ ! -f /usr/share/bash-completion/bash_completion ]; then
        fail "bash-completion is not installed: the completion cannot be tried"
        return
    fi
    local folder=$scratch/completion
    mkdir -p "$folder/Music/sub" "$folder/Mixes"
    : >"$folder/mix.m3u"
    local words expected got
    # The words typed, then what is offered for the last of them.
    while IFS='|' read -r words expected; do
        # shellcheck disable=SC2086 # the words are split on purpose
        got=$(completions "$folder" "$file" $words | tr '\n' ' ' | sed 's/ $//')
        [ "$got" = "$expected" ] ||
            fail "$prefix: completing 'tunewright-cli $words' offers '$got', not '$expected'"
    done <<'CASES'
--ar|--artist
--not-y|--not-year
--q|--quiet
--vers|--version
-o m|mix.m3u
--output m|mix.m3u
M|Mixes Music
-q M|Mixes Music
--artist Q|
--artist Queen M|Mixes Music
-- -|
CASES
}

check_cli_tree() {
    local root=$1 prefix=$2
    check_programs "$root" "$prefix" tunewright-tagdump tunewright-cli
    if ! { "$root/bin/tunewright-tagdump" --help >"$scratch/tagdump.out" 2>&1 &&
        grep -q FILE "$scratch/tagdump.out"; }; then
        fail "$prefix: bin/tunewright-tagdump --help: $(cat "$scratch/tagdump.out")"
    fi
    [ "$("$root/bin/tunewright-tagdump" --version)" = "tunewright-tagdump $version" ] ||
        fail "$prefix: bin/tunewright-tagdump --version: $("$root/bin/tunewright-tagdump" --version)"
    # The installed command-line program runs a playlist from its own tree.
    mkdir -p "$scratch/cli-music"
    : >"$scratch/cli-music/song.mp3"
    if ! "$root/bin/tunewright-cli" -q -o "$scratch/cli.m3u" "$scratch/cli-music" ||
        [ "$(cat "$scratch/cli.m3u")" != "$scratch/cli-music/song.mp3" ]; then
        fail "$prefix: bin/tunewright-cli wrote no playlist of $scratch/cli-music"
    fi
    [ "$("$root/bin/tunewright-cli" --version)" = "tunewright-cli $version" ] ||
        fail "$prefix: bin/tunewright-cli --version: $("$root/bin/tunewright-cli" --version)"
    check_docs "$root" "$prefix" tunewright-cli
    check_completion "$root" "$prefix"
}

check_gui_tree() {
    local root=$1 prefix=$2 exec_line=$3
    local desktop=$root/share/applications/tunewright.desktop

    check_programs "$root" "$prefix" tunewright
    cmp -s "$source/gui/audio-x-generic.ico" "$root/share/tunewright/audio-x-generic.ico" ||
        fail "$prefix: share/tunewright/audio-x-generic.ico is not the program's icon"
    check_docs "$root" "$prefix" tunewright

    if [ -f "$desktop" ]; then
        local report
        report=$(desktop-file-validate "$desktop" 2>&1) || fail "$prefix: desktop entry invalid"
        [ -z "$report" ] || fail "$prefix: desktop-file-validate: $report"
        local line
        for line in "Name=Tunewright" "Icon=tunewright" "Terminal=false" \
            "Categories=AudioVideo;Audio;" "$exec_line"; do
            grep -qxF "$line" "$desktop" || fail "$prefix: desktop entry lacks '$line'"
        done
        grep -q '^Comment=.' "$desktop" || fail "$prefix: desktop entry has no Comment"
    else
        fail "$prefix: no share/applications/tunewright.desktop"
    fi

    local size png frame
    for size in 16 32 48 256; do
        png=$root/share/icons/hicolor/${size}x${size}/apps/tunewright.png
        if [ "$(identify -format '%m %wx%h' "$png" 2>/dev/null)" != "PNG ${size}x${size}" ]; then
            fail "$prefix: $png is not a ${size}x${size} PNG"
            continue
        fi
        # The menu icons show the same picture as the window icon, where the ICO has that size.
        frame=$(ico_frame "$size")
        if [ -n "$frame" ] && ! compare -metric AE -fuzz 2% \
            "$source/gui/audio-x-generic.ico[$frame]" "$png" null: 2>/dev/null; then
            fail "$prefix: the ${size} px menu icon differs from the ICO's ${size} px image"
        fi
    done
}

# What every installed tree must keep: manual pages for its programs, nothing in libexec/, and
# no staging folder written into a file.
check_common() {
    local root=$1 prefix=$2
    check_man_pages "$root" "$prefix"
    [ ! -e "$root/libexec" ] || fail "$prefix: libexec/ is installed, nothing belongs there"
    if grep -rlF "$scratch" "$root" >/dev/null; then
        fail "$prefix: installed files mention the DESTDIR: $(grep -rlF "$scratch" "$root")"
    fi
}

# Starts the installed program from an unrelated working directory, as a terminal would, and
# checks its window. The icon comes from the installed tree: the working directory has none,
# and the tree's share/ is on the data path the desktop hands to the program.
check_start() {
    local root=$1
    local elsewhere=$scratch/elsewhere
    mkdir -p "$elsewhere/music"
    : >"$elsewhere/music/song.mp3"
    # Settings of its own: the window starts empty, and the user's settings stay untouched.
    (cd "$elsewhere" && XDG_DATA_DIRS="$root/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
        XDG_CONFIG_HOME="$scratch/config" exec "$root/bin/tunewright") >"$scratch/program.log" 2>&1 &
    program_pid=$!

    # Up to 30 s for the window to appear.
    local window='' _
    for _ in $(seq 150); do
        window=$(xdotool search --all --onlyvisible --pid "$program_pid" --name '^Tunewright$' \
            2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.2
    done
    if [ -z "$window" ]; then
        fail "the installed program showed no window 'Tunewright'; its output:"
        cat "$scratch/program.log" >&2
        return
    fi

    local cwd
    cwd=$(readlink "/proc/$program_pid/cwd")
    [ "$cwd" = "$elsewhere" ] || fail "the program runs in '$cwd', not where it was started"

    local icon
    icon=$(xprop -id "$window" _NET_WM_ICON)
    grep -qF 'Icon (48 x 48)' <<<"$icon" || fail "the window has no 48 px icon: $icon"

    # Relative paths typed into the window mean what they mean in the starting shell. Focus
    # starts in the directories; Tab moves on to "Browse", the output file's text box, its
    # browse button and "OK".
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 music
    xdotool key Tab Tab
    xdotool type --delay 20 my.m3u
    xdotool key Tab Tab space
    for _ in $(seq 50); do
        [ -s "$elsewhere/my.m3u" ] && break
        sleep 0.2
    done
    if [ -f "$elsewhere/my.m3u" ]; then
        [ "$(cat "$elsewhere/my.m3u")" = music/song.mp3 ] ||
            fail "the playlist holds '$(cat "$elsewhere/my.m3u")', not 'music/song.mp3'"
    else
        fail "no playlist my.m3u in the working directory; there: $(ls -A "$elsewhere")"
    fi

    kill -TERM "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

# The Debian packages that cpack builds from this build: each holds its part's files under /usr,
# and tunewright-cli depends on no wxWidgets or GTK library.
check_packages() {
    local packages=$scratch/packages
    if ! (cd "$build" && "$cpack" -G DEB -B "$packages") >"$scratch/cpack.log" 2>&1; then
        fail "cpack could not build the packages:"
        cat "$scratch/cpack.log" >&2
        return
    fi
    local arch package deb files
    arch=$(dpkg --print-architecture)
    for package in tunewright-cli tunewright; do
        deb=$packages/${package}_${version}_$arch.deb
        if [ ! -f "$deb" ]; then
            fail "no package $(basename "$deb"); cpack made: $(ls "$packages")"
            continue
        fi
        [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] ||
            fail "$(basename "$deb") names the package '$(dpkg-deb -f "$deb" Package)'"
        mkdir -p "$scratch/unpacked/$package"
        dpkg-deb -x "$deb" "$scratch/unpacked/$package"
        if [ "$package" = tunewright-cli ]; then
            files=("${cli_files[@]}")
        else
            files=("${gui_files[@]}")
        fi
        check_files "$scratch/unpacked/$package/usr" "package $package" "${files[@]}"
    done
    local cli_depends gui_depends
    cli_depends=$(dpkg-deb -f "$packages/tunewright-cli_${version}_$arch.deb" Depends) || return
    gui_depends=$(dpkg-deb -f "$packages/tunewright_${version}_$arch.deb" Depends) || return
    # dpkg-shlibdeps ran for both: the window's package names wxWidgets.
    grep -qi 'libwx' <<<"$gui_depends" || fail "tunewright does not depend on wxWidgets: $gui_depends"
    [ -n "$cli_depends" ] || fail "tunewright-cli depends on nothing"
    if grep -qiE 'libwx|libgtk' <<<"$cli_depends"; then
        fail "tunewright-cli depends on wxWidgets or GTK: $cli_depends"
    fi
}

if [ -z "${DISPLAY:-}" ]; then
    echo "FAIL: no X display (run under xvfb-run)" >&2
    exit 1
fi

# Each part alone under /usr, as its package installs it.
cli_root=$(install_tree cli /usr cli)
check_files "$cli_root" "component cli" "${cli_files[@]}"
check_cli_tree "$cli_root" /usr
check_common "$cli_root" /usr
gui_root=$(install_tree gui /usr gui)
check_files "$gui_root" "component gui" "${gui_files[@]}"
check_gui_tree "$gui_root" /usr "Exec=/usr/bin/tunewright"
check_common "$gui_root" /usr

# Both, under a prefix with a space; the menu entry's Exec line quotes it.
odd_root=$(install_tree odd "/opt/tune wright")
check_files "$odd_root" "/opt/tune wright" "${cli_files[@]}" "${gui_files[@]}"
check_cli_tree "$odd_root" "/opt/tune wright"
check_gui_tree "$odd_root" "/opt/tune wright" 'Exec="/opt/tune wright/bin/tunewright"'
check_common "$odd_root" "/opt/tune wright"
check_start "$odd_root"

check_packages

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Installed trees, installed program and packages: all checks passed"
