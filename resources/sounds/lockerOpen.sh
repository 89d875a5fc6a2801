# Latch click, then the metal door swinging open.
. "$(dirname "$0")/common.inc"
tone "$WORK/latch.wav" 0.06 whitenoise fade q 0.001 0.06 0.05 bandpass 3000 800 gain 6
tone "$WORK/swing.wav" 0.5 sawtooth 300-520 fade h 0.05 0.5 0.3 lowpass 1200 tremolo 24 60 gain -6
chord "$WORK/ring.wav" 0.5 2 sine 660 sine 990 fade h 0.005 0.5 0.45 gain -10
sx -m "$WORK/swing.wav" "$WORK/ring.wav" "$WORK/door.wav"
sx "$WORK/latch.wav" "$WORK/door.wav" "$OUT" reverb 20 norm -3
