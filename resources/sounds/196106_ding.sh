# Bright two-note chime for an accepted word.
. "$(dirname "$0")/common.inc"
chord "$WORK/a.wav" 0.9 2 sine 1318.5 sine 2637 fade h 0.003 0.9 0.85
chord "$WORK/b.wav" 0.9 2 sine 1760 sine 3520 fade h 0.003 0.9 0.85
sx "$WORK/b.wav" "$WORK/b2.wav" pad 0.09 trim 0 0.9
sx -m "$WORK/a.wav" "$WORK/b2.wav" "$OUT" fade h 0 0.9 0.6 norm -3
