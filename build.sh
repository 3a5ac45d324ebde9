#!/usr/bin/env bash
# Sets up, builds, runs and tests the project on a fresh Debian machine.
#   ./build.sh run [args]    build and start the launcher, Olvane
#   ./build.sh game [args]   build and start the game directly (args go to tavro)
#   ./build.sh test          build and run every test
#   ./build.sh bench         build and run the benchmarks
#   ./build.sh build         build only
# BUILD_DIR (default build) and CMAKE_ARGS (e.g. -DVL_SANITIZE=ON) adjust the build.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
          libzydis-dev libmgba-dev libimgui-dev libstb-dev libssl-dev libfreetype-dev
          libfontconfig-dev fonts-dejavu-core libgl-dev libgl1-mesa-dri xvfb xauth)

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    ensure_packages
    # shellcheck disable=SC2086
    cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-} >/dev/null
    cmake --build "$BUILD_DIR"
}

cmd=${1:-run}
[ $# -gt 0 ] && shift
case "$cmd" in
    run)
        build
        exec "./$BUILD_DIR/olvane" "$@"
        ;;
    game)
        build
        exec "./$BUILD_DIR/tavro" "$@"
        ;;
    test)
        build
        cd "$BUILD_DIR"
        exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" "$@"
        ;;
    bench)
        build
        for b in "$BUILD_DIR"/bench/*; do
            [ -x "$b" ] && [ -f "$b" ] && "$b" "$@"
        done
        ;;
    build)
        build
        ;;
    *)
        echo "usage: $0 run|game|test|bench|build [args]" >&2
        exit 2
        ;;
esac
