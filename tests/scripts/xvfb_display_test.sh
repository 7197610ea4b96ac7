#!/usr/bin/env bash
# scripts/xvfb-display.sh: servers started side by side get displays of their
# own that answer, and a server that cannot start stops the caller with its
# own words, leaving no server behind. Exit 77 (skipped) without Xvfb.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "no Xvfb or xdotool (scripts/install-deps.sh --window)"; exit 77; }
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tolvaner-xvfb-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failed=0

one_server() {
    . "$repo/scripts/xvfb-display.sh"
    mkdir -p "$1"
    xvfb_start "$1" 640x480x24 || return 1
    echo "$DISPLAY" >"$1/display"
    xdotool getdisplaygeometry >"$1/geometry"
    xvfb_stop
}
one_server "$scratch/a" & first=$!
one_server "$scratch/b" & second=$!
wait "$first" || { echo "the first server did not start"; failed=1; }
wait "$second" || { echo "the second server did not start"; failed=1; }
if [ "$failed" -eq 0 ]; then
    a="$(cat "$scratch/a/display")" b="$(cat "$scratch/b/display")"
    [ "$a" != "$b" ] || { echo "both servers were given $a"; failed=1; }
    for server in a b; do
        [ "$(cat "$scratch/$server/geometry")" = "640 480" ] ||
            { echo "server $server answered \"$(cat "$scratch/$server/geometry")\""; failed=1; }
    done
fi

# A depth no screen has: Xvfb ends at once, for real.
(
    . "$repo/scripts/xvfb-display.sh"
    mkdir -p "$scratch/bad"
    if xvfb_start "$scratch/bad" 640x480x7 2>"$scratch/bad/err"; then
        echo "a server that cannot add its screen was reported started"
        exit 1
    fi
    [ -z "$xvfb_pid" ] || { echo "xvfb_start left pid $xvfb_pid set"; exit 1; }
    grep -q "^The virtual display (Xvfb) did not start:" "$scratch/bad/err" &&
        grep -q "Couldn't add screen" "$scratch/bad/err" ||
        { echo "the failure did not say why:"; cat "$scratch/bad/err"; exit 1; }
) || failed=1
[ "$failed" -eq 0 ] && echo "xvfb-display.sh: own displays, and a clear failure"
exit "$failed"
