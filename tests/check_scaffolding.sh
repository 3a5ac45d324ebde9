#!/bin/sh
# Fails when a source file of the game or the platform still speaks of
# scaffolding: stand-ins, code "built later" or kept "until" another piece
# "lands" or "is built". Every piece has landed; such a comment would be untrue.
#   check_scaffolding.sh DIRECTORY...
set -eu
found=$(grep -rniE --include='*.h' --include='*.cpp' --include='*.c' --include='*.txt' \
    'stand-in|standin([^g]|$)|until\b.*\blands\b|until\b.*\b(is|are) built|built later' "$@" || true)
if [ -n "$found" ]; then
    echo "scaffolding left:"
    echo "$found"
    exit 1
fi
# File names too.
names=$(find "$@" -iname '*standin*' -o -iname '*neighbours*' | sort)
if [ -n "$names" ]; then
    echo "scaffolding files left:"
    echo "$names"
    exit 1
fi
