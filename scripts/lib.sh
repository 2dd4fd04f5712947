# Shared by the scripts: installing what they need on a fresh Debian 12, and the Release build.
# shellcheck shell=bash disable=SC2034 # (the lists are used by the scripts that source it)

# Debian packages that building and running the program needs (./scripts/run).
PROGRAM_PACKAGES=(
    cmake g++ make pkg-config
    libwxgtk3.2-dev libpcre2-dev zlib1g-dev liburing-dev nlohmann-json3-dev libcli11-dev
)

# What building and checking the Debian package needs besides (./scripts/package).
PACKAGE_PACKAGES=(dpkg-dev file lintian)

# What the tests, the benchmarks, the fuzzer and the screenshots need besides (./scripts/test);
# lame encodes the MP3 files whose length the tests of mpeg/ tell; flac, oggenc and opusenc the
# files whose tags and lengths the tests of ogg/ tell; ffmpeg the M4A, WAV, AIFF and ID3v2.4 MP3
# files of the encoded library, and its ffprobe the independent reading the readers are checked
# against.
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev libgtk-3-dev libseccomp-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-utils imagemagick
    desktop-file-utils man-db clang-format bash-completion
    lame flac vorbis-tools opus-tools ffmpeg
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs every package named that is not installed yet (and nothing when all are).
install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
}

# Builds the program alone in build/. A new build/ is configured without the tests and the
# benchmarks, so that GoogleTest and Google Benchmark are not needed; one that ./scripts/test
# configured keeps them (only the program is built either way).
build_program() {
    local options=(-DCMAKE_BUILD_TYPE=Release)
    if [ ! -f build/CMakeCache.txt ]; then
        options+=(-DTUNEWRIGHT_TESTS=OFF -DTUNEWRIGHT_BENCH=OFF)
    fi
    cmake -S . -B build "${options[@]}"
    cmake --build build -j"$(nproc)" --target tunewright
}

# The cmake options that build with Debian's flags for a package: hardening, and source paths
# mapped to '.' so that the build does not depend on where the project lies (CMake has no place
# for CPPFLAGS: they go with the compiler's). Without -g: the packages' programs are stripped.
debian_build_options() {
    flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" | sed 's/\(^\| \)-g\( \|$\)/\1/'; }
    echo "-DCMAKE_INSTALL_PREFIX=/usr"
    echo "-DCMAKE_C_FLAGS=$(flags CPPFLAGS) $(flags CFLAGS)"
    echo "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)"
    echo "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"
}

# Builds everything in build/: the programs, the tests and the benchmarks, with Debian's flags,
# so that the same build gives the packages (scripts/package --from build). Arguments are passed
# to cmake's configure step.
build_all() {
    local debian=()
    mapfile -t debian < <(debian_build_options)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTUNEWRIGHT_TESTS=ON -DTUNEWRIGHT_BENCH=ON \
        "${debian[@]}" "$@"
    cmake --build build -j"$(nproc)"
}
