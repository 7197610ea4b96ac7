# Sourced by the scripts that need a virtual display (the window's start
# without a display, the smoke run under wine): starts Xvfb on a display it
# chooses itself among the free ones (-displayfd), so that other X servers on
# the machine are never taken or lost, and stops with the server's own words
# when it does not start.
#   . scripts/xvfb-display.sh
#   xvfb_start "$scratch" [WIDTHxHEIGHTxDEPTH]   # exports DISPLAY, sets xvfb_pid
#   ...
#   xvfb_stop
# xvfb_start returns 1 (with the reason on standard error) when the server
# does not start; the scratch folder keeps its log.

xvfb_pid=""

xvfb_start() {
    local scratch="$1" screen="${2:-1024x768x24}" number=""
    local fifo="$scratch/xvfb-displayfd" log="$scratch/xvfb.log"
    rm -f "$fifo"
    mkfifo "$fifo" || return 1
    # The server writes the display's number to the pipe once it accepts
    # clients; if it ends first, the pipe closes empty.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" >"$log" 2>&1 &
    xvfb_pid=$!
    read -r -t 30 number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$number" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "The virtual display (Xvfb) did not start:" >&2
        sed 's/^/  /' "$log" >&2
        xvfb_stop
        return 1
    fi
    export DISPLAY=":$number"
}

xvfb_stop() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
