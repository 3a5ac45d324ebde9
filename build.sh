#!/usr/bin/env bash
# Sets up, builds, runs and tests the project on a fresh Debian machine.
#   ./build.sh run [args]    build and start the launcher, Olvane
#   ./build.sh game [args]   build and start the game directly (args go to tavro)
#   ./build.sh test          build everything (the benchmarks too, not run) and run
#                            every test: those labelled "sanitize" in the sanitizer
#                            part (a sanitizer build, made while the plain tests
#                            run), the rest in the plain build
#   ./build.sh bench         build and run the benchmarks
#   ./build.sh road          build and run the whole road (ctest label "road": long
#                            runs of the automatic player from power-on, ROAD_JOBS
#                            at a time, default one per CPU but one) and print
#                            its table: seed, view, frames, floors, staff rolls
#   ./build.sh build         build only (the benchmarks are not in the default build)
#   ./build.sh fuzz [seconds] [names...]
#                            build the loaders' libFuzzer programs (clang 14 with
#                            the sanitizers, in FUZZ_BUILD_DIR, default build-fuzz)
#                            and run each (all when no names: settings,
#                            battery_save, ...) for the seconds (default 600), on
#                            its seed corpus tests/fuzz/corpus/<name>, FUZZ_JOBS
#                            (default 3) at a time; prints inputs run and coverage
# BUILD_DIR (default build) and CMAKE_ARGS (e.g. -DVL_SANITIZE=ON) adjust the build.
# VL_STEP_TIMES=<file> appends each step's wall, user and system seconds to the
# file (tools/ci_times.sh reads it).
# The sanitizer part builds in SANITIZE_BUILD_DIR (default ${BUILD_DIR}-sanitize);
# SANITIZE_PART=0 leaves it out (the plain build then runs every test), and a
# build that is itself a sanitizer build (CMAKE_ARGS=-DVL_SANITIZE=ON) runs its
# whole suite instead.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
          libzydis-dev libmgba-dev libimgui-dev libstb-dev libssl-dev libfreetype-dev
          libfontconfig-dev fonts-dejavu-core libgl-dev libgl1-mesa-dri xvfb xauth lld clang-format)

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

# The launcher compiles Dear ImGui's SDL2 and OpenGL3 back ends from the examples
# folder of Debian's libimgui-dev; say so when they are not there.
IMGUI_BACKENDS=/usr/share/doc/libimgui-dev/examples/backends
check_imgui_backends() {
    local f missing=()
    for f in imgui_impl_sdl.cpp imgui_impl_opengl3.cpp; do
        [ -f "$IMGUI_BACKENDS/$f" ] || missing+=("$f")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "build.sh: the launcher needs Dear ImGui's back ends ${missing[*]} in $IMGUI_BACKENDS." >&2
    echo "  They come with Debian's libimgui-dev: apt-get install --reinstall libimgui-dev" >&2
    echo "  (a system that drops documentation files, e.g. a dpkg path-exclude of /usr/share/doc," >&2
    echo "  must keep /usr/share/doc/libimgui-dev/examples). Another copy of the same ImGui" >&2
    echo "  version can be given with CMAKE_ARGS=-DOLVANE_IMGUI_BACKENDS=<folder>," >&2
    echo "  or the launcher left out with CMAKE_ARGS=-DVL_BUILD_OLVANE=OFF." >&2
    exit 1
}

# Configures DIR with the given CMake arguments and builds the given targets
# (all when none): configure_and_build DIR [cmake args...] [-- targets...].
configure_and_build() {
    local dir=$1 args=() targets=()
    shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    targets=("$@")
    cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$dir" --target "${targets[@]}"
    else
        cmake --build "$dir"
    fi
}

cmake_args() {
    # shellcheck disable=SC2206
    CMAKE_ARG_LIST=(${CMAKE_ARGS:-})
}

wants_launcher() {
    local a
    for a in "${CMAKE_ARG_LIST[@]}"; do
        case "$a" in -DVL_BUILD_OLVANE=OFF|-DVL_BUILD_OLVANE:BOOL=OFF|-DOLVANE_IMGUI_BACKENDS=*) return 1 ;; esac
    done
    return 0
}

build() {
    ensure_packages
    cmake_args
    if wants_launcher; then check_imgui_backends; fi
    configure_and_build "$BUILD_DIR" "${CMAKE_ARG_LIST[@]}" -- "$@"
}

is_sanitizer_build() {
    grep -q '^VL_SANITIZE:BOOL=ON$' "$1/CMakeCache.txt" 2>/dev/null
}

# step NAME command...: runs the command, timed into VL_STEP_TIMES when set.
step() {
    local name=$1
    shift
    if [ -z "${VL_STEP_TIMES:-}" ]; then
        "$@"
        return
    fi
    local TIMEFORMAT="$name %R %U %S" rc=0
    { time "$@" 2>&3; } 3>&2 2>>"$VL_STEP_TIMES" || rc=$?
    return $rc
}

run_ctest() {
    local dir=$1
    shift
    (cd "$dir" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" "$@")
}

# The sanitizer part: AddressSanitizer and UBSan build of the programs whose
# tests carry the "sanitize" label (CMake target sanitize_part; the launcher is
# left out), and those tests run. The game program that the whole-program tests
# start links an unchecked copy of the renderer there (VL_SANITIZE_GAME_RENDERER):
# the renderer's own tests run it checked.
SANITIZE_DIR=${SANITIZE_BUILD_DIR:-${BUILD_DIR}-sanitize}
sanitize_build() {
    configure_and_build "$SANITIZE_DIR" "${CMAKE_ARG_LIST[@]}" -DVL_SANITIZE=ON -DVL_BUILD_OLVANE=OFF \
        -DVL_SANITIZE_GAME_RENDERER=OFF -- sanitize_part
}

# The plain tests while the sanitizer build runs beside them at a lower
# priority (it takes the CPU time the tests leave), then the sanitizer tests.
test_both_parts() {
    local log="$SANITIZE_DIR.build.log" pid rc=0
    mkdir -p "$SANITIZE_DIR"
    echo "== Sanitizer build in $SANITIZE_DIR, beside the plain tests (output: $log)"
    (
        renice -n 10 -p "$BASHPID" >/dev/null
        step sanitize_build sanitize_build
    ) >"$log" 2>&1 &
    pid=$!
    step plain_tests run_ctest "$BUILD_DIR" -LE "sanitize|road" "$@" || rc=$?
    if [ $rc -ne 0 ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        exit $rc
    fi
    if ! wait "$pid"; then
        cat "$log"
        echo "build.sh: the sanitizer build failed" >&2
        exit 1
    fi
    tail -n 1 "$log"
    echo "== Sanitizer part: ctest -L sanitize in $SANITIZE_DIR"
    step sanitize_tests run_ctest "$SANITIZE_DIR" -L sanitize "$@"
}

# The libFuzzer programs: built with clang 14 and its runtime, which only this
# command needs.
FUZZ_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
fuzz_build() {
    PACKAGES+=(clang-14 libclang-rt-14-dev)
    ensure_packages
    cmake_args
    if wants_launcher; then check_imgui_backends; fi
    CC=clang-14 CXX=clang++-14 configure_and_build "$FUZZ_DIR" "${CMAKE_ARG_LIST[@]}" \
        -DVL_SANITIZE=ON -DVL_LIBFUZZER=ON -- fuzz
}

# fuzz_run NAME SECONDS: new inputs go to the build's corpus folder, crashes
# to its crashes/ folder; the last line is the summary.
fuzz_run() {
    local name=$1 seconds=$2 build dir seeds
    build=$(realpath "$FUZZ_DIR")
    dir="$build/fuzz"
    seeds=$(realpath "tests/fuzz/corpus/$name")
    mkdir -p "$dir/corpus/$name" "$dir/crashes"
    local log="$dir/$name.log" rc=0
    (cd "$dir" && exec "$build/tests/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
        -artifact_prefix="crashes/$name-" "corpus/$name" "$seeds") >"$log" 2>&1 || rc=$?
    local last runs
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    printf '%-14s %s inputs, %s%s\n' "$name" "${runs:-?}" \
        "$(echo "$last" | grep -oE 'cov: [0-9]+ ft: [0-9]+' || echo 'no coverage line')" \
        "$([ $rc -eq 0 ] || echo ", FINDING (status $rc, see $log)")"
    return $rc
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
        # The benchmarks are built (not run), so that none can rot unseen.
        # The programs of the sanitizer part's tests are built in the plain
        # build only when it runs every test itself.
        targets=(all bench)
        [ "${SANITIZE_PART:-1}" != 0 ] || targets+=(sanitize_part)
        step build build "${targets[@]}"
        if [ "${SANITIZE_PART:-1}" != 0 ] && ! is_sanitizer_build "$BUILD_DIR"; then
            # The labelled tests run once, in the sanitizer part.
            test_both_parts "$@"
        else
            step tests run_ctest "$BUILD_DIR" -LE road "$@"
        fi
        ;;
    bench)
        build bench
        for b in "$BUILD_DIR"/bench/*; do
            [ -x "$b" ] && [ -f "$b" ] && "$b" "$@"
        done
        ;;
    road)
        build tavro tavro_road_tests
        table="$(cd "$BUILD_DIR" && pwd)/road_table.md"
        : >"$table"
        rc=0
        (cd "$BUILD_DIR" && VL_ROAD=1 VL_ROAD_TABLE="$table" ctest --output-on-failure -L road \
            -j "${ROAD_JOBS:-$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))}" "$@") || rc=$?
        echo
        echo "| seed | view | frames | floors (first+second story) | first staff roll | second staff roll | error lines | stuck |"
        echo "|---|---|---|---|---|---|---|---|"
        sort -t'|' -k3,3 -k2,2n "$table"
        exit $rc
        ;;
    build)
        build
        ;;
    fuzz)
        seconds=${1:-600}
        [ $# -gt 0 ] && shift
        fuzz_build
        names=("$@")
        if [ ${#names[@]} -eq 0 ]; then
            for d in tests/fuzz/corpus/*/; do names+=("$(basename "$d")"); done
        fi
        export FUZZ_DIR
        export -f fuzz_run
        printf '%s\n' "${names[@]}" | xargs -P "${FUZZ_JOBS:-3}" -I{} bash -c 'fuzz_run "$1" "$2"' _ {} "$seconds"
        ;;
    *)
        echo "usage: $0 run|game|test|bench|road|build|fuzz [args]" >&2
        exit 2
        ;;
esac
