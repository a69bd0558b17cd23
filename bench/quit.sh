#!/usr/bin/env bash
# How long the clock lives on after Ctrl+Q, under openbox on Xvfb, with a
# sound server running: each round starts the clock with an everyday alarm
# for the current minute, which fires at once and plays its sound through a
# private PulseAudio server, then opens the help book (F1), so that the
# sound server's client and Qt WebEngine are loaded and shut down too.
# Reported as medians of the rounds: from the key to the last window gone,
# to the last of the six files of the close written and to the end of the
# process, and from that last save to the end of the process (and to the
# lock given up, which comes just before the end). Each round
# also checks that all six were written before the process ended.
#   bench/quit.sh [rounds, default 5] [help book folder, default the tests' book]
# Needs a built tree and the packages xvfb, xdotool, openbox and pulseaudio.
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
source "$(dirname "$0")/../tools/soundserver.sh"
source "$(dirname "$0")/xvfb.sh"
need_packages xvfb xdotool openbox pulseaudio
build_kronu >/dev/null

ROUNDS=${1:-5}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BOOK=${2:-$SOURCE/tests/fixtures/helpbook}
WORK=$(mktemp -d)
WM_PID=
trap 'kill $WM_PID 2>/dev/null || true; stop_xvfb; stop_sound_server; rm -rf "$WORK"' EXIT

start_sound_server
[ -n "${KRONU_TEST_PULSE_SERVER:-}" ] || { echo "No sound server: nothing to measure."; exit 1; }
export PULSE_SERVER=$KRONU_TEST_PULSE_SERVER
start_xvfb
HOME="$WORK" openbox --sm-disable &>/dev/null &
WM_PID=$!
sleep 1

export HOME="$WORK/home"
DATA="$HOME/Kronumappe"
mkdir -p "$DATA/Alarmlydfiler"
cp -r "$BOOK" "$DATA/Struktur"
cp "$SOURCE/resources/standardlyd.wav" "$DATA/Alarmlydfiler/Ding.wav"
# Qt WebEngine refuses its sandbox to root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The time in nanoseconds, without starting a program.
now() { local t=${EPOCHREALTIME/[.,]/}; echo "${t}000"; }
ms() { echo $(( ($2 - $1) / 1000000 )); }
# Modification times in nanoseconds, the latest.
latest() { sort -n | tail -1 | awk '{ split($1, p, "."); printf "%s%s\n", p[1], substr(p[2] "000000000", 1, 9) }'; }
# The last change of a settings file.
last_save() { find "$DATA" -path '*Egenskaber*' -name '*.txt' -printf '%T@\n' | latest; }
# The settings folder changes last when the clock gives its lock and its
# socket up, just before it ends.
released() { find "$USERDIR/Egenskaber" -maxdepth 0 -printf '%T@\n' | latest; }

: > "$WORK/gone.txt"; : > "$WORK/save.txt"; : > "$WORK/end.txt"; : > "$WORK/after.txt"; : > "$WORK/lock.txt"
# A first start, not measured, makes the user's folders.
"$KRONU_BUILD/kronu" &>/dev/null &
pid=$!
xdotool search --sync --onlyvisible --name '^Kronu$' >/dev/null
sleep 1
kill "$pid"; wait "$pid" || true
CLOSE_FILES="egenskaber.txt design.txt information.txt urlboks.txt tekstform.txt alarmform.txt"
MISSING=0
USERDIR=$(find "$DATA" -mindepth 1 -maxdepth 1 -type d ! -name Struktur ! -name Alarmlydfiler | head -1)
[ -d "$USERDIR/Egenskaber" ] || USERDIR=$DATA

for _ in $(seq "$ROUNDS"); do
    # The alarm must fire within the minute it is set for.
    while [ "$(date +%S)" -ge 50 ]; do sleep 1; done
    rm -rf "$USERDIR/Alarmer" "$USERDIR/Alarmtekster"
    mkdir -p "$USERDIR/Alarmer" "$USERDIR/Alarmtekster"
    name="0000-00-00-$(date +%H-%M).txt"
    printf 'Tid til kaffe' > "$USERDIR/Alarmtekster/$name"
    printf '%s\r\n' 0000 00 00 "$(date +%H)" "$(date +%M)" 0 1 1 Kaffepause \
        "$USERDIR/Alarmtekster/$name" "$USERDIR/Alarmer/$name" > "$USERDIR/Alarmer/$name"
    # The subshell writes the moment the clock ends.
    ( "$KRONU_BUILD/kronu" &>/dev/null; now > "$WORK/ended" ) &
    runner=$!
    window=$(xdotool search --sync --onlyvisible --name '^Kronu$' | head -1)
    pid=$(pgrep -P "$runner" -x kronu)
    xdotool search --sync --onlyvisible --name '^Kaffepause$' >/dev/null
    # The sound has played by then.
    sleep 2
    xdotool windowactivate --sync "$window" key --clearmodifiers F1
    sleep 3
    xdotool windowactivate --sync "$window"
    # Read at the start only: the close writes them anew.
    (cd "$USERDIR/Egenskaber" && rm -f $CLOSE_FILES)
    start=$(now)
    xdotool key --clearmodifiers ctrl+q
    while [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; do :; done
    gone=$(now)
    wait "$runner" || true
    end=$(cat "$WORK/ended")
    for f in $CLOSE_FILES; do
        [ -f "$USERDIR/Egenskaber/$f" ] || { echo "$f was not written"; MISSING=1; }
    done
    save=$(last_save)
    ms "$start" "$gone" >> "$WORK/gone.txt"
    ms "$start" "$save" >> "$WORK/save.txt"
    ms "$start" "$end" >> "$WORK/end.txt"
    ms "$save" "$end" >> "$WORK/after.txt"
    ms "$save" "$(released)" >> "$WORK/lock.txt"
done
echo "Ctrl+Q to the windows gone: $(median < "$WORK/gone.txt") ms (median of $ROUNDS)"
echo "Ctrl+Q to the last save: $(median < "$WORK/save.txt") ms"
echo "Ctrl+Q to the end of the process: $(median < "$WORK/end.txt") ms"
echo "last save to the end of the process: $(median < "$WORK/after.txt") ms (to the lock given up: $(median < "$WORK/lock.txt") ms)"
[ "$MISSING" -eq 0 ] && echo "all six files of the close written in every round" || exit 1
