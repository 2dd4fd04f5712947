#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR, checks the installed tree, and starts the installed
# program from another working directory on the X display ($DISPLAY): its window must appear,
# run in that directory, carry its icon, and write a playlist typed as a relative path there.
#
# Usage: install_test.sh <cmake> <build folder> <source folder> <version>
set -euo pipefail

cmake=$1
build=$2
source=$3
version=$4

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

# Installs into $scratch/<name> with the given prefix; prints the installed prefix's folder.
install_tree() {
    local name=$1 prefix=$2
    if ! DESTDIR="$scratch/$name" "$cmake" --install "$build" --prefix "$prefix" \
        >"$scratch/$name.log" 2>&1; then
        echo "FAIL: cmake --install with prefix '$prefix' failed:" >&2
        cat "$scratch/$name.log" >&2
        exit 1
    fi
    echo "$scratch/$name$prefix"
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

check_tree() {
    local root=$1 prefix=$2 exec_line=$3
    local desktop=$root/share/applications/tunewright.desktop

    # The programs themselves, not launchers.
    local program
    for program in tunewright tunewright-tagdump tunewright-cli; do
        if [ ! -x "$root/bin/$program" ]; then
            fail "$prefix: no program bin/$program"
        elif [ "$(head -c 4 "$root/bin/$program")" != $'\x7fELF' ]; then
            fail "$prefix: bin/$program is not an executable program"
        fi
    done
    [ ! -e "$root/libexec" ] || fail "$prefix: libexec/ is installed, nothing belongs there"
    if ! { "$root/bin/tunewright-tagdump" --help >"$scratch/tagdump.out" 2>&1 &&
        grep -q FILE "$scratch/tagdump.out"; }; then
        fail "$prefix: bin/tunewright-tagdump --help: $(cat "$scratch/tagdump.out")"
    fi
    # The installed command-line program runs a playlist from its own tree.
    mkdir -p "$scratch/cli-music"
    : >"$scratch/cli-music/song.mp3"
    if ! "$root/bin/tunewright-cli" -q -o "$scratch/cli.m3u" "$scratch/cli-music" ||
        [ "$(cat "$scratch/cli.m3u")" != "$scratch/cli-music/song.mp3" ]; then
        fail "$prefix: bin/tunewright-cli wrote no playlist of $scratch/cli-music"
    fi
    [ "$("$root/bin/tunewright-cli" --version)" = "tunewright-cli $version" ] ||
        fail "$prefix: bin/tunewright-cli --version: $("$root/bin/tunewright-cli" --version)"
    cmp -s "$source/gui/audio-x-generic.ico" "$root/share/tunewright/audio-x-generic.ico" ||
        fail "$prefix: share/tunewright/audio-x-generic.ico is not the program's icon"

    local copyright=$root/share/doc/tunewright/copyright
    if [ -f "$copyright" ]; then
        local format='Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
        head -n 1 "$copyright" | grep -qxF "$format" ||
            fail "$prefix: the copyright file is not in the machine-readable format"
        grep -qxF 'License: Expat' "$copyright" ||
            fail "$prefix: the copyright file names no MIT licence"
    else
        fail "$prefix: no share/doc/tunewright/copyright"
    fi
    local changelog=$root/share/doc/tunewright/changelog.gz
    if [ -f "$changelog" ]; then
        check_gzip "$changelog" "$prefix"
    else
        fail "$prefix: no share/doc/tunewright/changelog.gz"
    fi

    check_man_pages "$root" "$prefix"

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

    # Staging folders must not leak into what gets installed.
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
    (cd "$elsewhere" && XDG_DATA_DIRS="$root/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
        exec "$root/bin/tunewright") >"$scratch/program.log" 2>&1 &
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

if [ -z "${DISPLAY:-}" ]; then
    echo "FAIL: no X display (run under xvfb-run)" >&2
    exit 1
fi

# Prefix, then the Exec line the desktop entry must carry for it.
usr_root=$(install_tree usr /usr)
check_tree "$usr_root" /usr "Exec=/usr/bin/tunewright"
odd_root=$(install_tree odd "/opt/tune wright")
check_tree "$odd_root" "/opt/tune wright" 'Exec="/opt/tune wright/bin/tunewright"'
check_start "$odd_root"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Installed tree and installed program: all checks passed"
