#!/usr/bin/env bash
# Makes the pictures of the user's guide again: builds tolvaner-render-pages
# (pictures/), which drives the real window offscreen on a small sample drive
# and photographs its pages and dialogs, and puts the pictures into
# docs/images/ in place of the old ones; the picture of tolvaner-batch listing
# a Jw_cad drawing's layers goes into docs/images/cli/
# (scripts/render-layer-listing.sh). The same Debian with the same fonts
# draws the same bytes, so scripts/check-pictures.sh can tell whether the
# committed pictures are still the window's.
#
# Usage: scripts/render-pictures.sh [--out DIR] [BUILD]
#   --out DIR  write the pictures into DIR instead (docs/images is left alone)
#   BUILD      the build folder to build the tool in (build/release by
#              default; configured with the release preset when it is new)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

. "$repo/scripts/render-arguments.sh"
render_arguments render-pictures.sh "$@"

"$repo/scripts/install-deps.sh"
render_build tolvaner-render-pages

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-pictures.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
# The tool says which notices of Qt's offscreen platform it met; only a
# failure matters here, and the tool's status tells it.
if ! "$build/pictures/tolvaner-render-pages" "$scratch" >"$scratch/render.log" 2>&1; then
    cat "$scratch/render.log" >&2
    rm -f "$scratch/render.log"
    echo "render-pictures.sh: tolvaner-render-pages failed" >&2
    exit 1
fi
rm -f "$scratch/render.log"

target="${out:-$repo/docs/images}"
mkdir -p "$target"
# Pictures the tool no longer makes go, so that the folder holds its set.
rm -f "$target"/*.png
cp "$scratch"/*.png "$target"/
# The command line's picture, made by tolvaner-batch from a drawing of the
# corpus, in a folder of its own; without the corpus it is left as it is.
status=0
"$repo/scripts/render-layer-listing.sh" --out "$target/cli" "$build" >/dev/null || status=$?
if [ "$status" -eq 3 ]; then
    echo "render-pictures.sh: $target/cli not made again (no corpus)" >&2
elif [ "$status" -ne 0 ]; then
    exit "$status"
fi
echo "Pictures written to $target:"
(cd "$target" && ls -1 ./*.png ./cli/*.png 2>/dev/null | sed 's|^\./|  |')
