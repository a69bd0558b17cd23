#!/usr/bin/env bash
# How close to the wall clock's second the second hand moves and an alarm's
# window comes up, on a private Xvfb with openbox, each run started at
# another fraction of a second; beside it a plain one-second timer started
# with each run.
#   bench/alarmtime.sh [runs, default 10]
# Needs the packages xvfb and openbox besides those of tools/run.
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
source "$(dirname "$0")/xvfb.sh"
need_packages xvfb openbox
build_kronu >/dev/null
WM_PID=
trap '[ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null; stop_xvfb' EXIT
start_xvfb
openbox &>/dev/null &
WM_PID=$!
sleep 1
QT_QPA_PLATFORM=xcb "$KRONU_BUILD/bench/kronu_alarmtime_bench" "${1:-10}"
