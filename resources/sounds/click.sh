# A short wooden tick for buttons.
. "$(dirname "$0")/common.inc"
tone "$WORK/a.wav" 0.05 sine 1500 fade q 0.001 0.05 0.045 gain -4
tone "$WORK/b.wav" 0.05 brownnoise fade q 0.001 0.05 0.048 highpass 900 gain -2
sx -m "$WORK/a.wav" "$WORK/b.wav" "$OUT" norm -3
