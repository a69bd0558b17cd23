# Shared by tools/run and tools/test: install what is missing, then build.
# shellcheck shell=bash

KRONU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KRONU_BUILD=${KRONU_BUILD:-$KRONU_ROOT/build}

# What building the clock needs.
KRONU_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages of the list that are not installed yet.
need_packages() {
    local missing=()
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_kronu() {
    local type=${1:-RelWithDebInfo}
    if [ ! -f "$KRONU_BUILD/build.ninja" ]; then
        cmake -S "$KRONU_ROOT" -B "$KRONU_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type"
    fi
    cmake --build "$KRONU_BUILD" --parallel "$(nproc)"
}
