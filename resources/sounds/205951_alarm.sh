# Two rough buzzes for a strike.
. "$(dirname "$0")/common.inc"
tone "$WORK/buzz.wav" 0.28 square 110 square 116 fade q 0.005 0.28 0.03 gain -12 overdrive 8 lowpass 2500
tone "$WORK/gap.wav" 0.08 sine 0 gain -100
sx "$WORK/buzz.wav" "$WORK/gap.wav" "$WORK/buzz.wav" "$OUT" norm -4
