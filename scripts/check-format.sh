#!/usr/bin/env bash
# Checks that every tracked C++ file reads as clang-format 14 writes it with
# the repository's .clang-format; prints the difference for each file that
# does not and fails. Changes nothing, so it can run on a tree with work in
# progress. `clang-format-14 -i FILE...` formats the files it names.
# Usage: scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --format
status=0
while IFS= read -r -d '' file; do
    if ! clang-format-14 --style=file "$file" |
        diff -u --label "$file" --label "$file (formatted)" "$file" -; then
        status=1
    fi
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ "$status" -ne 0 ]; then
    echo "check-format.sh: the files above are not formatted (clang-format-14 -i FILE)" >&2
fi
exit "$status"
