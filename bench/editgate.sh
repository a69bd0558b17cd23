#!/usr/bin/env bash
# The editors' one door against QTextEdit itself over many seeds: the
# property test of tests/platform/tst_editgate.cpp (pastes and drops of
# plain text, HTML, Qt's rich-text fragment and Markdown, moves within the
# editor, format changes, bullets, Enter, typing, deletions, undo and redo
# over editors in every state, a low wall), run here with as many seeds as
# asked. Every change is what QTextEdit made of it or refused, the text as
# it was, and no document lays out taller than the wall.
#   bench/editgate.sh [seeds, default 20] [actions a seed, default 400]
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
build_kronu >/dev/null
# No time limit on the test function: many seeds take many minutes.
QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=86400000 KRONU_EDIT_SEEDS=${1:-20} KRONU_EDIT_ACTIONS=${2:-400} \
    "$KRONU_BUILD/tests/platform_tst_editgate" editsAsQTextEditOrRefused
