#!/bin/sh
# Fails when a work record (a struct named ...Work: task work blocks and heap
# records in GBA memory) has a native pointer member. Such fields are 32 bits
# wide on the handheld; here they are GbaPtr<T>, so that the records keep
# their sizes.
#   check_work_pointers.sh DIRECTORY...
set -eu
find "$@" \( -name '*.h' -o -name '*.cpp' \) -print | sort | xargs awk '
FNR == 1 { inWork = 0; depth = 0 }
{
    line = $0
    sub(/\/\/.*/, "", line)
    if (!inWork && line ~ /^[ \t]*struct[ \t]+[A-Za-z_0-9]*Work[ \t]*(final[ \t]*)?(:[^{;]*)?\{/) {
        inWork = 1; depth = 0; name = line
        sub(/^[ \t]*struct[ \t]+/, "", name); sub(/[^A-Za-z_0-9].*/, "", name)
    }
    if (!inWork) next
    opens = gsub(/\{/, "{", line); closes = gsub(/\}/, "}", line)
    if (depth == 1 && line !~ /GbaPtr|static|typedef|using|return/ &&
        (line ~ /[A-Za-z_0-9>][ \t]*\*+[ \t]*(const[ \t]+)?[A-Za-z_][A-Za-z_0-9]*[ \t]*(\[[^]]*\][ \t]*)*(;|,|=)/ ||
         line ~ /\([ \t]*\*[ \t]*[A-Za-z_][A-Za-z_0-9]*[ \t]*\)[ \t]*\(/)) {
        print FILENAME ":" FNR ": " name ": " $0; bad = 1
    }
    depth += opens - closes
    if (depth <= 0 && (opens || closes)) inWork = 0
}
END { exit bad }'
