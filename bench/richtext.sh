#!/usr/bin/env bash
# Documents of every kind and size read and shown where the user meets
# them, each in a process of its own so that its peak memory is its own:
# ordinary text, paragraph marks, one long word, words of 1,000, 4,000 and
# 10,000 letters in full paragraphs, plain text of empty lines, text of the
# largest size, a change of format at every letter, forced line breaks,
# plain text of paragraph separators and 100,000 bulleted paragraphs, of
# 0.5, 1, 4, 10, 20 and 32 MB, in the calendar editor, "Rediger" and the
# document viewer. Beside each, the RTF reader alone on the file, its
# measuring included. The places "indsaet" (a letter pasted at the end),
# "tast" (a letter typed at the end), "ord" (the first word made italic) and
# "alt72" (Ctrl+A and 72 points) time instead that edit in the calendar
# editor, and the longest stand-still of the event loop over the two
# seconds after it.
#   bench/richtext.sh [kinds, default "tekst par ord ord1000 ord4000 ord10000 linjer stor format
#                      linjeskift afsnitstegn punkter"]
#                     [places, default "kalender rediger viser"]
set -euo pipefail
source "$(dirname "$0")/../tools/lib.sh"
build_kronu >/dev/null
BENCH=$KRONU_BUILD/bench/kronu_richtext_bench
DOCS=$(mktemp -d)
trap 'rm -rf "$DOCS"' EXIT
"$BENCH" make "$DOCS"
places=${2:-kalender rediger viser}
case $places in
    indsaet*|tast*|ord*|alt72*) printf '%-14s %-9s %-8s %8s %9s\n' document place result "edit s" "still ms" ;;
    *) printf '%-14s %-9s %-8s %8s %9s %9s %8s %8s\n' document place result "shown s" "laid s" "still ms" "peak MB" "reader s" ;;
esac
for kind in ${1:-tekst par ord ord1000 ord4000 ord10000 linjer stor format linjeskift afsnitstegn punkter}; do
    for mb in 0.5 1 4 10 20 32; do
        for place in $places; do
            QT_QPA_PLATFORM=offscreen "$BENCH" "$DOCS/$kind-$mb.rtf" "$place" 2>/dev/null
        done
    done
done
