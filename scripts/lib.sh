# Shared by the scripts: installing what the build and the tests need on a fresh Debian 12.
# shellcheck shell=bash

# Debian packages the project needs to build, run and test.
TUNEWRIGHT_PACKAGES=(
    cmake g++ make pkg-config
    libwxgtk3.2-dev libpcre2-dev zlib1g-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev libgtk-3-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool imagemagick
    desktop-file-utils dpkg-dev file x11-utils
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs every package of the list that is not installed yet (and nothing when all are).
install_packages() {
    local missing=()
    local pkg
    for pkg in "${TUNEWRIGHT_PACKAGES[@]}" "$@"; do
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

# Configures and builds the Release build in build/.
build_release() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j"$(nproc)"
}
