#!/usr/bin/env bash
# Reads and writes a 1 MB RTF document with platform/richtext beside
# QTextDocument::setHtml/toHtml of the same content, in the same run, and
# prints the medians and their ratio (below 1: faster than Qt's HTML path).
#   bench/rtf_speed.sh [rounds, default 7]
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
need_packages "${KRONU_BUILD_PACKAGES[@]}"

OUT=$KRONU_BUILD/rtf-speed
if [ ! -f "$OUT/build.ninja" ]; then
    cmake -S "$KRONU_ROOT/bench/rtf" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$OUT" --target rtf_speed >/dev/null
"$OUT/rtf_speed" "$@"
