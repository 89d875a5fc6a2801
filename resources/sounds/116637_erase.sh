# An eraser rubbing on the board: filtered noise pulsed back and forth.
. "$(dirname "$0")/common.inc"
tone "$WORK/a.wav" 0.9 brownnoise fade q 0.05 0.9 0.2 bandpass 1200 900 tremolo 7 90
sx "$WORK/a.wav" "$OUT" norm -4
