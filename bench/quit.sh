#!/usr/bin/env bash
# How long the clock lives on after Ctrl+Q, under openbox on Xvfb: from the
# key to the end of the process, and from the last settings file written to
# the end of the process, as medians of rounds. Each round opens the help
# book first (F1) when a help book is given, so that Qt WebEngine is loaded
# and shut down too.
#   bench/quit.sh [rounds, default 5] [help book folder, default none]
# Needs a built tree and the packages xvfb, xdotool and openbox.
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
source "$(dirname "$0")/xvfb.sh"
need_packages xvfb xdotool openbox
build_kronu >/dev/null

ROUNDS=${1:-5}
BOOK=${2:-}
WORK=$(mktemp -d)
WM_PID=
trap 'kill $WM_PID 2>/dev/null || true; stop_xvfb; rm -rf "$WORK"' EXIT

start_xvfb
HOME="$WORK" openbox --sm-disable &>/dev/null &
WM_PID=$!
sleep 1

export HOME="$WORK/home"
mkdir -p "$HOME/Kronumappe"
[ -n "$BOOK" ] && cp -r "$BOOK" "$HOME/Kronumappe/Struktur"
# Qt WebEngine refuses its sandbox to root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: > "$WORK/key.txt"; : > "$WORK/save.txt"
for _ in $(seq "$ROUNDS"); do
    "$KRONU_BUILD/kronu" &>/dev/null &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --name '^Kronu$' | head -1)
    sleep 2
    if [ -n "$BOOK" ]; then
        xdotool windowactivate --sync "$window" key --clearmodifiers F1
        sleep 3
    fi
    xdotool windowactivate --sync "$window"
    start=$(date +%s%N)
    xdotool key --clearmodifiers ctrl+q
    wait "$pid" || true
    end=$(date +%s%N)
    last=$(find "$HOME/Kronumappe" -path '*Egenskaber*' -name '*.txt' -printf '%T@\n' | sort -n | tail -1)
    echo $(( (end - start) / 1000000 )) >> "$WORK/key.txt"
    awk -v e="$end" -v l="$last" 'BEGIN { printf "%d\n", (e / 1e9 - l) * 1000 }' >> "$WORK/save.txt"
done
echo "Ctrl+Q to the end of the process: $(median < "$WORK/key.txt") ms (median of $ROUNDS)"
echo "last save to the end of the process: $(median < "$WORK/save.txt") ms"
