#!/usr/bin/env bash
# Start-up, memory and idle cost of the clock beside xclock -update 1, both
# under the same Xvfb, one after the other.
#   bench/startup_idle.sh [idle seconds, default 60] [rounds, default 3]
# The rounds alternate between the two programs and the medians are
# reported, since a virtual machine's cost of a wake-up varies a lot.
# Also tells whether the web engine or the sound library was loaded at
# start-up (neither should be). Needs a built tree (tools/test or
# tools/run) and the packages xvfb, x11-apps and libxcb1-dev.
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
source "$(dirname "$0")/xvfb.sh"
need_packages xvfb x11-apps libxcb1-dev
build_kronu >/dev/null
cmake --build "$KRONU_BUILD" --target bench_firstwindow >/dev/null

IDLE=${1:-60}
ROUNDS=${2:-3}
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT

start_xvfb

# Time on the CPU in nanoseconds, all threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# measure NAME WINDOW -- COMMAND...: WINDOW is the window's name or class.
# Start-up is timed from the start to the mapping of that window, on the X
# server's events (bench_firstwindow), not by polling.
measure() {
    local name=$1 window=$2
    shift 3
    local out="$WORK/first-$name"
    : > "$out"
    HOME="$WORK/home-$name" "$KRONU_BUILD/bench/bench_firstwindow" "$window" -- "$@" > "$out" 2>/dev/null &
    local waiter=$!
    for _ in $(seq 3000); do [ -s "$out" ] && break; sleep 0.01; done
    local startup_ms pid
    read -r startup_ms pid < "$out"
    sleep 5
    local rss; rss=$(rss_kb "$pid")
    # Qt WebEngine stays out of start-up: none of its libraries mapped and
    # no helper process until the information window first shows a page.
    local web; web=$(( $(grep -ci webengine "/proc/$pid/maps" || true) + $(pgrep -c -P "$pid" || true) ))
    # Nor the sound server's client library, until the first sound.
    local pulse; pulse=$(grep -c libpulse "/proc/$pid/maps" || true)
    local t0; t0=$(cpu_ns "$pid")
    sleep "$IDLE"
    local t1; t1=$(cpu_ns "$pid")
    kill "$pid"; wait "$waiter" 2>/dev/null || true
    local cpu_ms=$(( (t1 - t0) / 1000000 ))
    echo "$name $startup_ms $rss $cpu_ms $web $pulse"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: > "$WORK/kronu.txt"; : > "$WORK/xclock.txt"
for round in $(seq "$ROUNDS"); do
    rm -rf "$WORK/home-kronu"; mkdir -p "$WORK/home-kronu" "$WORK/home-xclock"
    measure kronu Kronu -- "$KRONU_BUILD/kronu" >> "$WORK/kronu.txt"
    measure xclock XClock -- xclock -update 1 >> "$WORK/xclock.txt"
    echo "round $round of $ROUNDS done" >&2
done
col() { awk -v c="$2" '{ print $c }' "$WORK/$1.txt" | median; }
k_start=$(col kronu 2); k_rss=$(col kronu 3); k_cpu=$(col kronu 4)
x_start=$(col xclock 2); x_rss=$(col xclock 3); x_cpu=$(col xclock 4)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }
echo "medians of $ROUNDS rounds"
printf '%-28s %10s %10s %8s\n' "" "kronu" "xclock" "ratio"
printf '%-28s %10s %10s %8s\n' "start-up to window (ms)" "$k_start" "$x_start" "$(ratio "$k_start" "$x_start")"
range() { awk -v c=2 '{ print $c }' "$WORK/$1.txt" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }
printf '%-28s %10s %10s\n' "  lowest-highest" "$(range kronu)" "$(range xclock)"
printf '%-28s %10s %10s %8s\n' "resident memory (KiB)" "$k_rss" "$x_rss" "$(ratio "$k_rss" "$x_rss")"
printf '%-28s %10s %10s %8s\n' "CPU over ${IDLE} s idle (ms)" "$k_cpu" "$x_cpu" "$(ratio "$k_cpu" "$x_cpu")"
k_web=$(awk '{ s += $5 } END { print s }' "$WORK/kronu.txt")
k_pulse=$(awk '{ s += $6 } END { print s }' "$WORK/kronu.txt")
printf '%-28s %10s\n' "web engine at start-up" "$([ "$k_web" -eq 0 ] && echo none || echo "PRESENT")"
printf '%-28s %10s\n' "sound library at start-up" "$([ "$k_pulse" -eq 0 ] && echo none || echo "PRESENT")"
[ "$k_web" -eq 0 ] && [ "$k_pulse" -eq 0 ]
