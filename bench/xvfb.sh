# Shared by the benchmarks that run the clock on a private X server.
# shellcheck shell=bash

XVFB_PID=

# Starts Xvfb on the first free display from 150 on, points DISPLAY at it
# and waits for its socket; stop_xvfb ends it.
start_xvfb() {
    local n
    for n in $(seq 150 400); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { DISPLAYNUM=$n; break; }
    done
    Xvfb ":$DISPLAYNUM" -screen 0 1600x1200x24 -nolisten tcp -noreset &>/dev/null &
    XVFB_PID=$!
    export DISPLAY=":$DISPLAYNUM"
    for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$DISPLAYNUM ] && break; sleep 0.05; done
}

stop_xvfb() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
