#!/usr/bin/env bash
# The rich-text height gate against Qt's own layout over many seeds: the
# property test of tests/platform/tst_richtext.cpp (documents made at
# random over scripts, marks, blanks, breaks, tabs, indents, sizes, bullets
# and fonts), run here with as many seeds as asked over every font
# installed (the suite takes a fixture font set's): each document is made
# in the program's fonts, the next installed font in turn and some at
# random. Every document let in must lay out within the wall and as tall as
# measured, every one kept out above it or past the time limit; every
# fault is told at the end.
#   bench/richtext_gate.sh [seeds, default 20] [documents a seed, default 120]
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
build_kronu >/dev/null
# No time limit on the test function: many seeds take many minutes.
QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=86400000 KRONU_GATE_ALL_FONTS=1 KRONU_GATE_SEEDS=${1:-20} KRONU_GATE_DOCUMENTS=${2:-120} \
    "$KRONU_BUILD/tests/platform_tst_richtext" gateAgreesWithLayout
