#!/usr/bin/env bash
# What the help book costs in memory and processes, and what it gives back:
# the clock runs under openbox on Xvfb, and the information window is
# opened with F1 and closed again (Alt+F4) a few times. Before the first
# opening, with each page shown and after each closing, the clock and every
# process it started are measured side by side: resident memory (RSS) and
# the proportional share of it (PSS, shared pages divided among the
# processes that map them), and the helper processes by their kind.
#   bench/helpmemory.sh [openings, default 2] [seconds to settle, default 5] [help book folder]
# A closing counts as done when the window is gone and no renderer process
# is left (at most 30 s), then the settling time passes before measuring.
# Needs a built tree and the packages xvfb, xdotool and openbox.
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
source "$(dirname "$0")/xvfb.sh"
need_packages xvfb xdotool openbox
build_kronu >/dev/null

OPENINGS=${1:-2}
SETTLE=${2:-5}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BOOK=${3:-$SOURCE/tests/fixtures/helpbook}
WORK=$(mktemp -d)
WM_PID=
KRONU_PID=
trap 'kill $KRONU_PID $WM_PID 2>/dev/null || true; stop_xvfb; rm -rf "$WORK"' EXIT

start_xvfb
HOME="$WORK" openbox --sm-disable &>/dev/null &
WM_PID=$!
sleep 1

export HOME="$WORK/home"
mkdir -p "$HOME/Kronumappe"
cp -r "$BOOK" "$HOME/Kronumappe/Struktur"
# Qt WebEngine refuses its sandbox to root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# Every process below the clock, children of children included, as lines
# "pid parent".
descendants() {
    local child
    for child in $(pgrep -P "$1" || true); do
        echo "$child $1"
        descendants "$child"
    done
}
# A helper's kind. Chromium starts its zygotes (and other helpers, by
# their --type) itself and forks the renderers of the pages from a zygote,
# so that a renderer's command line is the zygote's.
kind() {
    local pid=$1 parent=$2 type
    type=$(tr '\0' '\n' < "/proc/$pid/cmdline" 2>/dev/null | sed -n 's/^--type=//p' | head -1)
    if [ "$parent" != "$KRONU_PID" ] && [ "$type" = zygote ]; then
        echo renderer
    else
        echo "${type:-other}"
    fi
}
kib() { awk -v f="$2" '$1 == f ":" { print $2; exit }' "/proc/$1/$3" 2>/dev/null || echo 0; }
rss() { kib "$1" VmRSS status; }
pss() { kib "$1" Pss smaps_rollup; }
mb() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }

# One column of figures, as lines "name value".
sample() {
    local pid=$1 helpers=0 hrss=0 hpss=0 zygotes=0 renderers=0 others=0 child parent
    while read -r child parent; do
        [ -r "/proc/$child/status" ] || continue
        helpers=$((helpers + 1))
        hrss=$((hrss + $(rss "$child")))
        hpss=$((hpss + $(pss "$child")))
        case $(kind "$child" "$parent") in
            zygote) zygotes=$((zygotes + 1)) ;;
            renderer) renderers=$((renderers + 1)) ;;
            *) others=$((others + 1)) ;;
        esac
    done < <(descendants "$pid")
    local mrss mpss
    mrss=$(rss "$pid"); mpss=$(pss "$pid")
    echo "clock_rss $(mb "$mrss")"
    echo "clock_pss $(mb "$mpss")"
    echo "clock_anon $(mb "$(kib "$pid" Anonymous smaps_rollup)")"
    echo "clock_files $(mb $((mrss - $(kib "$pid" Anonymous smaps_rollup) - $(kib "$pid" RssShmem status))))"
    echo "helpers $helpers"
    echo "zygotes $zygotes"
    echo "renderers $renderers"
    echo "others $others"
    echo "helpers_rss $(mb "$hrss")"
    echo "helpers_pss $(mb "$hpss")"
    echo "total_pss $(mb $((mpss + hpss)))"
}

renderers() {
    local n=0 child parent
    while read -r child parent; do
        [ "$(kind "$child" "$parent")" = renderer ] && n=$((n + 1))
    done < <(descendants "$1")
    echo "$n"
}
# Waits at most the seconds given for the condition, a command.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}
info_shown() { [ -n "$(xdotool search --onlyvisible --name '^Tidsvogter.txt$' 2>/dev/null)" ]; }
info_gone() { ! info_shown; }
renderer_running() { [ "$(renderers "$KRONU_PID")" -gt 0 ]; }
no_renderer() { [ "$(renderers "$KRONU_PID")" -eq 0 ]; }

"$KRONU_BUILD/kronu" &>/dev/null &
KRONU_PID=$!
window=$(xdotool search --sync --onlyvisible --name '^Kronu$' | head -1)
sleep "$SETTLE"
columns=(before)
sample "$KRONU_PID" > "$WORK/col-0"
NOTES=()
for n in $(seq "$OPENINGS"); do
    xdotool windowactivate --sync "$window" key --clearmodifiers F1
    wait_for 30 info_shown || { echo "the information window did not appear"; exit 1; }
    wait_for 30 renderer_running || NOTES+=("opening $n: no renderer process started")
    sleep "$SETTLE"
    columns+=("open $n")
    sample "$KRONU_PID" > "$WORK/col-$((2 * n - 1))"
    info=$(xdotool search --onlyvisible --name '^Tidsvogter.txt$' | head -1)
    start=$SECONDS
    xdotool windowactivate --sync "$info" key --clearmodifiers alt+F4
    wait_for 30 info_gone || { echo "the information window did not close"; exit 1; }
    if wait_for 30 no_renderer; then
        NOTES+=("closing $n: window and renderer gone within $((SECONDS - start)) s")
    else
        NOTES+=("closing $n: the renderer process stayed over 30 s")
    fi
    sleep "$SETTLE"
    columns+=("closed $n")
    sample "$KRONU_PID" > "$WORK/col-$((2 * n))"
done

row() {
    local key=$1 label=$2 i
    printf '%-30s' "$label"
    for i in "${!columns[@]}"; do
        printf '%10s' "$(awk -v k="$key" '$1 == k { print $2 }' "$WORK/col-$i")"
    done
    echo
}
printf '%-30s' ""
for c in "${columns[@]}"; do printf '%10s' "$c"; done
echo
row clock_rss "clock RSS (MB)"
row clock_pss "clock PSS (MB)"
row clock_anon "  RSS of its own data (MB)"
row clock_files "  RSS of mapped files (MB)"
row helpers "helper processes"
row zygotes "  zygotes"
row renderers "  renderers"
row others "  others"
row helpers_rss "helpers' RSS, summed (MB)"
row helpers_pss "helpers' PSS, summed (MB)"
row total_pss "clock and helpers, PSS (MB)"
for note in "${NOTES[@]}"; do echo "$note"; done
