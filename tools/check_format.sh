#!/bin/sh
# Checks that every C and C++ file of src/, port/, tests/, bench/, tools/ and
# data/ is laid out as .clang-format says (data/'s tables are hand-aligned:
# data/.clang-format turns formatting off there).
#   tools/check_format.sh          check; lists what would change, status 1
#   tools/check_format.sh --fix    format the files in place
# The layout differs between clang-format versions, so only version 14 is used
# (CLANG_FORMAT names another program of that version); without it the check
# is skipped with status 77, which ctest reports as skipped.
set -eu
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
    --fix) fix=1 ;;
    "") ;;
    *) echo "usage: tools/check_format.sh [--fix]" >&2; exit 2 ;;
esac

skip() {
    echo "check_format: $1; formatting not checked (apt-get install clang-format, version 14)"
    exit 77
}

tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
    for t in clang-format-14 clang-format; do
        if command -v "$t" >/dev/null 2>&1; then tool=$t; break; fi
    done
fi
[ -n "$tool" ] && command -v "$tool" >/dev/null 2>&1 || skip "no clang-format found"
version=$("$tool" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
[ "$version" = 14 ] || skip "$tool is version ${version:-unknown}, not 14"

folders="src port tests bench tools data"
list_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- $folders
    else
        for d in $folders; do [ -d "$d" ] && find "$d" -type f; done
    fi | grep -E '\.(c|cc|cpp|h|hpp)$' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done
}

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$fix" = 1 ]; then
    list_files | xargs -P "$jobs" -n 40 "$tool" -i --style=file
    exit 0
fi

# Each batch's error lines go out whole (grep --line-buffered), so that the
# parallel batches never cut into each other's lines.
out=$(list_files | xargs -P "$jobs" -n 40 sh -c '
    { "$0" --dry-run -Werror --ferror-limit=1 --style=file "$@" 2>&1; echo "batch status $?"; } |
        grep --line-buffered -E ": error: |^batch status [1-9]|^(Error|YAML|Invalid|Configuration)" || true' "$tool")
files=$(printf '%s\n' "$out" | sed -n 's/^\([^ :]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$files" ]; then
    printf 'not formatted: %s\n' $files
    echo "check_format: $(printf '%s\n' $files | wc -l) file(s) not formatted; tools/check_format.sh --fix formats them"
    exit 1
fi
if [ -n "$out" ]; then
    printf '%s\n' "$out"
    echo "check_format: $tool failed"
    exit 1
fi
