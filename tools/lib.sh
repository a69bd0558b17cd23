# Shared by tools/run and tools/test: install what is missing, then build.
# shellcheck shell=bash

KRONU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KRONU_BUILD=${KRONU_BUILD:-$KRONU_ROOT/build}
# How many compilers and tests run at once: all the cores unless told.
KRONU_JOBS=${KRONU_JOBS:-$(nproc)}

# The Debian packages of the lists tools/packages/<kind>-*.txt: "build"
# lists what building and running the clock needs, "test" what the tests
# need beside it. One package a line; "#" starts a comment.
package_list() {
    cat "$KRONU_ROOT"/tools/packages/"$1"-*.txt 2>/dev/null | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u
}
mapfile -t KRONU_BUILD_PACKAGES < <(package_list build)
mapfile -t KRONU_TEST_PACKAGES < <(package_list test)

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

# Configures the build folder the first time, with the build type and any
# further CMake settings given, then builds it.
build_kronu() {
    local type=${1:-RelWithDebInfo}
    shift $(($# > 0 ? 1 : 0))
    if [ ! -f "$KRONU_BUILD/build.ninja" ]; then
        cmake -S "$KRONU_ROOT" -B "$KRONU_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
    fi
    cmake --build "$KRONU_BUILD" --parallel "$KRONU_JOBS"
}
