#!/usr/bin/env bash
# Date changes on the calendar page between folders that each hold a 1 MB
# "Dagbog.rtf", the viewer hidden, beside reads of that file with the RTF
# reader alone, in the same run.
#   bench/calendar.sh [changes, default 200] [rounds, default 5]
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
build_kronu >/dev/null
"$KRONU_BUILD/bench/kronu_calendar_bench" "$@"
