#!/usr/bin/env bash
# The sound path's costs against a private sound server, beside paplay:
# failing without a server, starting a background play, the time a blocking
# play lasts beyond its sound, and CPU while playing.
#   bench/sound.sh
# Needs the packages of tools/test (pulseaudio) and pulseaudio-utils.
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
source "$(dirname "$0")/../tools/soundserver.sh"
need_packages "${KRONU_BUILD_PACKAGES[@]}" pulseaudio pulseaudio-utils
build_kronu >/dev/null
cmake --build "$KRONU_BUILD" --target bench_sound >/dev/null

trap stop_sound_server EXIT
start_sound_server
"$KRONU_BUILD/bench/bench_sound"
