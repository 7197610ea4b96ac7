#!/usr/bin/env bash
# Makes the guide's picture of a Jw_cad drawing's layers: runs the built
# tolvaner-batch on the corpus drawing jw_settings.dxf (a Jw_cad 10 export
# whose layers are "_2-5_層2-5" and "_f-f_層F-F"), copied as 図面/jw/設定.dxf,
# first with --list-layers, then with --dry-run on the names 2-5 and F-F, and
# draws the two commands and what they print as a terminal would, with
# ImageMagick and the IPA Gothic font. The picture holds no date, so the same
# Debian makes the same bytes: scripts/check-pictures.sh compares it.
#
# Usage: scripts/render-layer-listing.sh [--out DIR] [BUILD]
#   --out DIR  write the picture into DIR (docs/images/cli by default)
#   BUILD      the build folder to build tolvaner-batch in (build/release by
#              default; configured with the release preset when it is new)
# TOLVANER_CORPUS_DIR names another corpus folder (../shared/corpus by default);
# without the drawing nothing is made and the exit status is 3.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

. "$repo/scripts/render-arguments.sh"
render_arguments render-layer-listing.sh "$@"
out="${out:-$repo/docs/images/cli}"
drawing="${TOLVANER_CORPUS_DIR:-$repo/../shared/corpus}/jw_settings.dxf"

if [ ! -f "$drawing" ]; then
    echo "render-layer-listing.sh: no drawing at $drawing (set TOLVANER_CORPUS_DIR)" >&2
    exit 3
fi
"$repo/scripts/install-deps.sh"
render_build tolvaner-batch
batch="$(cd "$build" && pwd)/cli/tolvaner-batch"

font="$(fc-match -f '%{file}' 'IPAGothic:style=Regular')"
case "$(basename "$(readlink -f "$font")")" in
    ipag.ttf) ;;
    *) echo "render-layer-listing.sh: the IPA Gothic font is missing (found $font)" >&2; exit 1 ;;
esac

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-listing.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/図面/jw"
cp "$drawing" "$scratch/図面/jw/設定.dxf"

# Each command as typed after a prompt, then what it prints (both streams).
listing=""
run() {
    local printed
    printed="$(cd "$scratch" && "$batch" "$@" 2>&1)" || {
        echo "render-layer-listing.sh: tolvaner-batch $* failed:" >&2
        echo "$printed" >&2
        exit 1
    }
    listing+="\$ tolvaner-batch $*"$'\n'"$printed"$'\n'
}
run --list-layers 図面/jw/設定.dxf
run --dry-run -t LINE,CIRCLE -l 2-5,F-F 図面/jw/設定.dxf
listing="${listing%$'\n'}"

mkdir -p "$out"
# ImageMagick reads "%" in a label as an escape; "label:@file" is barred by
# Debian's policy, so the text goes as the argument.
convert -background '#1e1e1e' -fill '#e8e8e8' -font "$font" -pointsize 16 \
    -interline-spacing 4 label:"${listing//%/%%}" -bordercolor '#1e1e1e' -border 14x12 \
    -strip -define png:exclude-chunks=date,time "$out/jw-layers.png"
echo "Picture written: $out/jw-layers.png"
