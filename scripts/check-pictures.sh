#!/usr/bin/env bash
# Whether the pictures of the user's guide (docs/images/*.png, and
# docs/images/cli/*.png of tolvaner-batch) are those the program draws now:
# makes them again into a temporary folder and compares them byte for byte
# with the committed ones. On any difference it names the pictures that
# differ and prints the command that makes them again. Without the corpus
# beside the repository the cli/ picture cannot be made, and it says so.
#
# Usage: scripts/check-pictures.sh [BUILD]
#   BUILD  the build folder of tolvaner-render-pages (as for
#          scripts/render-pictures.sh; CI passes its own, build/ci)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
images="$repo/docs/images"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-check-pictures.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
"$repo/scripts/render-pictures.sh" --out "$scratch" "$@" >/dev/null

differ=()
folders=("")
if [ -d "$scratch/cli" ]; then
    folders+=(cli/)
else
    echo "check-pictures.sh: docs/images/cli not checked: no corpus beside the repository" >&2
fi
for folder in "${folders[@]}"; do
    for made in "$scratch/$folder"*.png; do
        [ -e "$made" ] || continue
        name="$folder$(basename "$made")"
        if [ ! -f "$images/$name" ]; then
            differ+=("$name (missing from docs/images)")
        elif ! cmp -s "$made" "$images/$name"; then
            differ+=("$name (differs)")
        fi
    done
    for committed in "$images/$folder"*.png; do
        [ -e "$committed" ] || continue
        name="$folder$(basename "$committed")"
        [ -f "$scratch/$name" ] || differ+=("$name (no longer made)")
    done
done

if [ ${#differ[@]} -gt 0 ]; then
    echo "check-pictures.sh: the pictures of the guide are not those the window draws now:" >&2
    printf '  %s\n' "${differ[@]}" >&2
    echo "Make them again and commit them:" >&2
    echo "  scripts/render-pictures.sh && git add docs/images" >&2
    exit 1
fi
echo "The pictures in docs/images are current ($(ls "$scratch"/*.png "$scratch"/cli/*.png 2>/dev/null | wc -l) files)."
