#!/usr/bin/env bash
# Times CI as it runs: `.ci/run` in a fresh clone, then a table of its steps
# (wall, user and system seconds), the slowest translation units of both
# builds and the slowest tests.
#   tools/ci_times.sh [--cpus LIST] [--ref REF] [--cache] [--dir DIR]
# --cpus  the CPUs it runs on (taskset; default 0,1: two CPUs, as CI's goal)
# --ref   the commit to clone (default HEAD)
# --cache keep the compiler cache on (default off)
# --dir   the folder for the clone and its logs (default a new one in /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."

cpus=0,1 ref=HEAD cache=0 dir=""
while [ $# -gt 0 ]; do
    case "$1" in
        --cpus) cpus=$2; shift 2 ;;
        --ref) ref=$2; shift 2 ;;
        --cache) cache=1; shift ;;
        --dir) dir=$2; shift 2 ;;
        *) echo "usage: $0 [--cpus LIST] [--ref REF] [--cache] [--dir DIR]" >&2; exit 2 ;;
    esac
done
[ -n "$dir" ] || dir=$(mktemp -d /tmp/ci_times.XXXXXX)
mkdir -p "$dir"
src=$(pwd)
rm -rf "$dir/clone"
git clone -q "$src" "$dir/clone"
git -C "$dir/clone" checkout -q "$(git rev-parse "$ref")"
[ "$cache" = 1 ] || export CCACHE_DISABLE=1
steps="$dir/steps"
: >"$steps"
echo "ci_times: $(git -C "$dir/clone" log --oneline -1) on CPUs $cpus, load $(cut -d' ' -f1-3 /proc/loadavg); log in $dir/ci.log"
rc=0
(
    cd "$dir/clone"
    TIMEFORMAT="ci_run %R %U %S"
    time VL_STEP_TIMES="$steps" taskset -c "$cpus" ./.ci/run >"$dir/ci.log" 2>&1
) 2>>"$steps" || rc=$?

# The reports below cut long lists with head: no pipe may end the script.
set +e +o pipefail
echo
printf '%-16s %10s %10s\n' step "wall (s)" "CPU (s)"
awk '{ printf "%-16s %10.0f %10.0f\n", $1, $2, $3 + $4 }' "$steps"
echo "(.ci/run exit status $rc; the sanitizer build runs beside the plain tests)"

echo
echo "Slowest translation units (ninja's wall time of each step):"
for log in "$dir"/clone/build*/.ninja_log; do
    [ -f "$log" ] || continue
    b=$(basename "$(dirname "$log")")
    awk -v b="$b" -F'\t' '!/^#/ && $4 ~ /\.o$/ { printf "%8.1f  %s: %s\n", ($2 - $1) / 1000, b, $4 }' "$log"
done | sort -rn | head -n 30

echo
echo "Slowest tests:"
grep -E '^ *[0-9]+/[0-9]+ Test +#' "$dir/ci.log" |
    awk '{ t = $(NF - 1); name = $4; printf "%8.1f  %s %s\n", t, name, ($0 ~ /Passed/ ? "" : "(" $(NF - 2) ")") }' |
    sort -rn | head -n 30
echo
grep -E '^[0-9]+% tests passed|Total Test time' "$dir/ci.log" || true
exit $rc
