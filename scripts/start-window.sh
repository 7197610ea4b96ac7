#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds a release build and starts the
# window. The settings file tolvaner.ini is kept in the folder the program is
# started from: here, the current folder.
# Without a display the window is started on a virtual one (Xvfb), and a
# picture of it is saved, so that the command still shows the program working.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

"$repo/scripts/install-deps.sh" --window
cmake --preset release -S "$repo" >/dev/null
cmake --build "$repo/build/release" --target tolvaner

program="$repo/build/release/app/tolvaner"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

picture="$repo/build/release/tolvaner-window.png"
echo "No display: starting the window on a virtual display (Xvfb) and saving a picture of it."
. "$repo/scripts/xvfb-display.sh"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-window.XXXXXX")"
program_pid=""
trap 'kill ${program_pid:-} 2>/dev/null || true; xvfb_stop; rm -rf "$scratch"' EXIT
xvfb_start "$scratch" || exit 1
QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!
sleep 3
if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "The window program ended early." >&2
    exit 1
fi
# At the first start the window opens behind its first-use notice: one picture
# of the notice, then OK is pressed (Enter) and one picture of the window.
notice="$repo/build/release/tolvaner-first-start.png"
import -window root "$notice"
xdotool key Return
sleep 2
import -window root "$picture"
echo "The window is running; pictures of the screen were saved to $notice and $picture"
