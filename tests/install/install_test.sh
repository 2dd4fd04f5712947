#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR, checks the installed tree, and starts the installed
# launcher from another working directory on the X display ($DISPLAY): its window must appear,
# run in the folder that holds the icon, and carry that icon.
#
# Usage: install_test.sh <cmake> <build folder> <source folder>
set -euo pipefail

cmake=$1
build=$2
source=$3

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
    identify -format '%w %p\n' "$source/app/audio-x-generic.ico" | awk -v s="$1" '$1 == s { print $2 }'
}

check_tree() {
    local root=$1 prefix=$2 exec_line=$3
    local desktop=$root/share/applications/tunewright.desktop

    [ -x "$root/libexec/tunewright/tunewright" ] || fail "$prefix: no program in libexec/tunewright"
    [ -x "$root/bin/tunewright" ] || fail "$prefix: no launcher bin/tunewright"
    cmp -s "$source/app/audio-x-generic.ico" "$root/share/tunewright/audio-x-generic.ico" ||
        fail "$prefix: share/tunewright/audio-x-generic.ico is not the program's icon"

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
            "$source/app/audio-x-generic.ico[$frame]" "$png" null: 2>/dev/null; then
            fail "$prefix: the ${size} px menu icon differs from the ICO's ${size} px image"
        fi
    done

    # Staging folders must not leak into what gets installed.
    if grep -rlF "$scratch" "$root" >/dev/null; then
        fail "$prefix: installed files mention the DESTDIR: $(grep -rlF "$scratch" "$root")"
    fi
}

# Starts the launcher from an unrelated working directory and checks the window.
check_start() {
    local root=$1
    local elsewhere=$scratch/elsewhere
    mkdir -p "$elsewhere"
    (cd "$elsewhere" && exec "$root/bin/tunewright") >"$scratch/program.log" 2>&1 &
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
        fail "the installed launcher showed no window 'Tunewright'; its output:"
        cat "$scratch/program.log" >&2
        return
    fi

    # The launcher replaces itself with the program, so the window's process is the one started.
    local cwd
    cwd=$(readlink "/proc/$program_pid/cwd")
    [ "$cwd" = "$root/share/tunewright" ] ||
        fail "the program runs in '$cwd', not in the folder of its icon"

    local icon
    icon=$(xprop -id "$window" _NET_WM_ICON)
    grep -qF 'Icon (48 x 48)' <<<"$icon" || fail "the window has no 48 px icon: $icon"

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
echo "Installed tree and installed launcher: all checks passed"
