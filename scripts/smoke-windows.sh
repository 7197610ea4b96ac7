#!/usr/bin/env bash
# The real tolvaner.exe under wine on a virtual display (Xvfb), driven as a
# user would with xdotool: it starts in a folder of two corpus drawings on
# drive T:, the first-use notice is answered, LINE, CIRCLE and TEXT on the
# layers 0 and 1 are chosen, both drawings, save mode 3 ("same name in
# another folder") into the subfolder out, and "実行" is pressed; then "終了"
# writes the settings file. The written drawings must be byte for byte those
# of the native tolvaner-batch with the same choices. Pictures of each page
# as it first comes to the front and of the window after the run are saved
# in the build folder (smoke-page1.png to smoke-page3.png, smoke-window.png),
# and with --picture as docs/images/wine/page1.png to page3.png and
# window.png, beside the guide's pictures (a folder of its own:
# scripts/check-pictures.sh compares docs/images/*.png, which the offscreen
# tool makes). The program itself reports what can be read of each page's
# controls in the Windows style and fonts it shows them in
# (TOLVANER_READABILITY_REPORT, ui/readability.h): every list's rows, every
# caption; a control that cannot be read fails the run.
# Usage: scripts/smoke-windows.sh [--picture] [build folder]   (build/win64 by default)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
save_picture=no
if [ "${1:-}" = --picture ]; then save_picture=yes; shift; fi
build="${1:-$repo/build/win64}"
corpus="${TOLVANER_CORPUS_DIR:-$repo/../shared/corpus}"
pictures="$build/smoke-"
[ "$save_picture" = no ] || pictures="$repo/docs/images/wine/"

"$repo/scripts/install-deps.sh" --window --windows-cross
"$repo/scripts/build-windows.sh" "$build"
. "$repo/scripts/windows-build-env.sh"
qt="$(windows_window_qt "$build" smoke-windows.sh)"
native="$(native_batch)"

. "$repo/scripts/wine-prefix.sh"
. "$repo/scripts/xvfb-display.sh"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-smoke.XXXXXX")"
# shellcheck disable=SC2317  # run by the trap
cleanup() {
    wine_prefix_stop
    xvfb_stop
    rm -rf "$scratch"
}
trap cleanup EXIT

# The program is run from the install folder's layout: Qt's DLLs and
# plugins beside it.
program="$scratch/program"
windows_stage_qt "$qt" "$program"
cp "$build/app/tolvaner.exe" "$program/"

drive="$scratch/drive-t" folder="入力"
mkdir -p "$drive/$folder/out"
drawings=(ez_uncommon.dxf ez_ac1003_line.dxf)
for name in "${drawings[@]}"; do cp "$corpus/$name" "$drive/$folder/"; done
link_drive_t() { ln -s "$drive" "$WINEPREFIX/dosdevices/t:"; }
wine_prefix_start "$scratch" link_drive_t

xvfb_start "$scratch" || exit 1

# Started in T:\入力, as a shortcut's "start in" folder would.
report="$scratch/readability.txt"
(cd "$drive/$folder" && TOLVANER_READABILITY_REPORT="$(wine_path "$report")" \
    exec "$wine" "$program/tolvaner.exe") >"$scratch/program.log" 2>&1 &
program_pid=$!

# Waits for a window whose title matches, prints its id.
wait_for_window() {
    local id="" tries=0
    while [ -z "$id" ] && [ "$tries" -lt 60 ]; do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)"
        [ -n "$id" ] || { sleep 0.5; tries=$((tries + 1)); }
    done
    [ -n "$id" ] || { echo "smoke-windows.sh: no window \"$1\" appeared" >&2; cat "$scratch/program.log" >&2; exit 1; }
    echo "$id"
}

# The first-use notice ("Tolvaner") comes before the window; OK has the
# focus. With no window manager on the display, the keyboard goes to the
# window given the X focus.
notice="$(wait_for_window "^Tolvaner$")"
sleep 1
xdotool windowfocus "$notice"
xdotool key Return
window="$(wait_for_window "Ver 1.0")"
sleep 1
xdotool windowfocus "$window"

# Controls are clicked at their places in the window's layout (twips / 15 =
# pixels, from the top-left corner of the client area). The client area is
# 372 x 412 pixels; above it the menu bar, and around it wine's frame when a
# window manager draws one (none here, so the border is 0).
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - 372) / 2))
client_x=$border
client_y=$((HEIGHT - 412 - border))
click() {
    xdotool mousemove --window "$window" $((client_x + $1)) $((client_y + $2)) click "${3:-1}"
    sleep 0.5
}
# Waits until the program has reported its Nth page, then photographs the
# window as it stands.
picture_of_page() {
    for _ in $(seq 1 60); do
        [ "$(grep -c '^end of page$' "$report" 2>/dev/null || true)" -ge "$1" ] && break
        sleep 0.5
    done
    grep -q "^page$1 " "$report" 2>/dev/null ||
        { echo "smoke-windows.sh: the program reported nothing of page $1" >&2; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$scratch/page$1.png"
}
type_line() {
    xdotool type --delay 80 "$1"
    xdotool key Return
    sleep 0.3
}

# Page 1: LINE, CIRCLE, TEXT; the layers 0 and 1, each typed into the field
# and added by Enter.
picture_of_page 1
click 70 125
click 70 158
click 70 208
click 205 127
type_line 0
type_line 1
# Page 2 (its tab): every file of the folder, "全選択".
click 171 60
picture_of_page 2
click 263 116
# Page 3: "同名で別ﾌｫﾙﾀﾞｰに保存", then the subfolder out, the third entry of the
# folder list under t:\ and 入力, opened by a double click.
click 281 60
picture_of_page 3
click 50 231
xdotool mousemove --window "$window" $((client_x + 262)) $((client_y + 241)) click --repeat 2 --delay 120 1
sleep 0.8
# "実行", and the run's end: both drawings written.
click 77 385
for _ in $(seq 1 60); do
    [ "$(find "$drive/$folder/out" -name '*.dxf' | wc -l)" -ge ${#drawings[@]} ] && break
    sleep 0.5
done
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$scratch/window.png"
# "終了" saves the settings and ends the program.
click 273 385
for _ in $(seq 1 20); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.5; done

status=0
if kill -0 "$program_pid" 2>/dev/null; then
    echo "smoke-windows.sh: the program did not end at \"終了\"" >&2
    status=1
fi
[ -f "$drive/$folder/tolvaner.ini" ] || { echo "smoke-windows.sh: no settings file was written" >&2; status=1; }

mkdir -p "$scratch/native/in" "$scratch/native/out"
for name in "${drawings[@]}"; do cp "$corpus/$name" "$scratch/native/in/"; done
"$native" --types LINE,CIRCLE,TEXT --layers 0,1 --mode 3 --yes \
    --dest "$scratch/native/out" "$scratch/native/in/"*.dxf >"$scratch/native.log"
if diff -r "$scratch/native/out" "$drive/$folder/out" >&2; then
    echo "Smoke run under wine: ${#drawings[@]} drawings written by the window, byte-identical with the native build ($(cat "$scratch/native.log"))"
else
    echo "smoke-windows.sh: the window under wine wrote other files than the native build" >&2
    ls -l "$drive/$folder/out" >&2
    status=1
fi
wine_home_untouched || status=1
mkdir -p "$(dirname "${pictures}window.png")"
for shot in page1 page2 page3 window; do cp "$scratch/$shot.png" "$pictures$shot.png"; done
echo "Pictures of the window under wine: ${pictures}page1.png to page3.png, ${pictures}window.png"
if grep -q 'NOT readable' "$report"; then
    echo "smoke-windows.sh: under wine, in the Windows style, these controls cannot be read:" >&2
    grep 'NOT readable' "$report" >&2
    status=1
else
    echo "Every control of the three pages reads under wine ($(grep -c ': readable$' "$report") controls reported)"
fi
exit "$status"
