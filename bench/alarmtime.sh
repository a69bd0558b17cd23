#!/usr/bin/env bash
# How close to the wall clock's second the second hand moves and an alarm's
# window comes up, on a private Xvfb, each run started at another fraction
# of a second; beside it a plain one-second timer started with each run.
#   bench/alarmtime.sh [runs, default 10]
# Needs the packages xvfb and those of tools/run.
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
source "$(dirname "$0")/xvfb.sh"
need_packages xvfb
build_kronu >/dev/null
trap stop_xvfb EXIT
start_xvfb
QT_QPA_PLATFORM=xcb "$KRONU_BUILD/bench/kronu_alarmtime_bench" "${1:-10}"
