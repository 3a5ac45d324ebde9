#!/bin/sh
# Holds the order of the game's folders: a folder includes headers of its own
# and of the folders below it, never of a folder above. Lowest first:
#   records lib msg card btl bos title map brm evt sroll menu sio debug
# (the runtime core, the files directly in src/, is not checked). Prints every
# include line against the order and fails on any.
#   check_include_layers.sh SRC_DIRECTORY
set -eu
src=$1
order="records lib msg card btl bos title map brm evt sroll menu sio debug"
found=$(cd "$src" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' --include='*.h' --include='*.cpp' . |
    sed -E 's|^\./||; s|^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*|\1:\2 \3|' |
    awk -v order="$order" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
        from = $1; sub(/\/.*/, "", from); to = $2; sub(/\/.*/, "", to)
        if (!(from in rank) || !(to in rank) || from == to) next
        if (rank[to] > rank[from]) print $1 " includes " $2
    }')
if [ -n "$found" ]; then
    echo "includes against the folder order ($order):"
    printf '%s\n' "$found"
    exit 1
fi
