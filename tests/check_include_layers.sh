#!/bin/sh
# Holds the order of the game's folders: a folder includes headers of its own
# and of the folders below it, never of a folder above. Lowest first:
#   records lib msg card btl bos title map brm evt sroll menu sio debug
# (the runtime core, the files directly in src/, is not checked yet). The
# folder pairs that still include upward are listed, one "from to" a line, in
# include_layer_exceptions.txt; a new pair fails, and so does a listed pair
# that no longer includes upward (strike it from the list).
#   check_include_layers.sh SRC_DIRECTORY EXCEPTIONS_FILE
set -eu
src=$1
exceptions=$2
order="records lib msg card btl bos title map brm evt sroll menu sio debug"
found=$(cd "$src" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' --include='*.h' --include='*.cpp' . |
    sed -E 's|^\./||; s|^([^:]+):[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*|\1 \2|' |
    awk -v order="$order" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
        from = $1; sub(/\/.*/, "", from); to = $2; sub(/\/.*/, "", to)
        if (!(from in rank) || !(to in rank) || from == to) next
        if (rank[to] > rank[from]) print from, to
    }' | sort -u)
listed=$(grep -vE '^[[:space:]]*(#|$)' "$exceptions" | sort -u)
new=$(printf '%s\n' "$found" | grep -vxF -e "$listed" | grep . || true)
gone=$(printf '%s\n' "$listed" | grep -vxF -e "$found" | grep . || true)
status=0
if [ -n "$new" ]; then
    echo "includes against the folder order ($order):"
    printf '%s\n' "$new"
    status=1
fi
if [ -n "$gone" ]; then
    echo "listed in $exceptions but no longer there:"
    printf '%s\n' "$gone"
    status=1
fi
exit $status
