#!/bin/sh
# Fails when a symbol of the library is defined weak in one member and defined
# again (weak or not) in another: which definition a program gets would then
# depend on the link order. Weak symbols in COMDAT groups (inline functions,
# templates, inline variables) are the compiler's and are left out.
#   check_weak_definitions.sh LIBRARY.a
set -eu
readelf -gsW "$1" | awk '
/^File: / { member = $2; delete grouped; next }
/^ *\[ *[0-9]+\] +[^ ]/ && inGroup { idx = $0; sub(/^ *\[ */, "", idx); sub(/\].*/, "", idx); grouped[idx] = 1; next }
/COMDAT group section/ { inGroup = 1; next }
/^$/ { inGroup = 0 }
$1 ~ /^[0-9]+:$/ && NF >= 8 && $7 != "UND" && $7 != "ABS" && ($5 == "GLOBAL" || $5 == "WEAK") {
    if ($5 == "WEAK" && ($7 in grouped)) next
    name = $8
    defs[name] = defs[name] " " member
    count[name]++
    if ($5 == "WEAK") weak[name] = 1
}
END {
    bad = 0
    for (name in weak)
        if (count[name] > 1) { print "defined weak and again:", name, "in" defs[name]; bad = 1 }
    exit bad
}'
