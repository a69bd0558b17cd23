#!/usr/bin/env bash
# Fuzzes the rich-text reader and writer with libFuzzer for a bounded time.
#   bench/rtf_fuzz.sh [seconds, default 120] [extra libFuzzer options...]
# Builds bench/rtf with clang (-fsanitize=fuzzer,address,undefined) into
# build/rtf-fuzz, seeds the corpus with tests/fixtures/rtf and keeps it
# there between runs. An input that crashes, hangs or breaks the round
# trip lands in build/rtf-fuzz/findings; copy it to tests/fixtures/rtf/fuzz
# so that tst_richtext replays it in every test run.
# Needs the packages clang and libclang-rt-dev (tools/packages/test-rtf.txt).
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
need_packages clang libclang-rt-dev

SECONDS_TO_RUN=${1:-120}
shift || true
OUT=$KRONU_BUILD/rtf-fuzz
if [ ! -f "$OUT/build.ninja" ]; then
    CXX=clang++ cmake -S "$KRONU_ROOT/bench/rtf" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$OUT" --target rtf_fuzz

mkdir -p "$OUT/corpus" "$OUT/findings"
cp -n "$KRONU_ROOT"/tests/fixtures/rtf/*.rtf "$OUT/corpus/" 2>/dev/null || true
if [ -d "$KRONU_ROOT/tests/fixtures/rtf/fuzz" ]; then
    cp -n "$KRONU_ROOT"/tests/fixtures/rtf/fuzz/* "$OUT/corpus/" 2>/dev/null || true
fi

# Qt keeps caches for the whole run, which the leak check would report.
export ASAN_OPTIONS=detect_leaks=0:${ASAN_OPTIONS:-}
"$OUT/rtf_fuzz" "$OUT/corpus" \
    -dict="$KRONU_ROOT/bench/rtf/rtf.dict" \
    -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="$OUT/findings/" -print_final_stats=1 "$@"
