#!/usr/bin/env bash
# Speed of the information window's full-text search beside grep -rilw,
# over the same generated page folder in the same run.
#   bench/search.sh [pages, default 1000] [rounds, default 7]
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
build_kronu >/dev/null
"$KRONU_BUILD/bench/kronu_search_bench" "$@"
