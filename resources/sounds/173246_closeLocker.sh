# A metal door slamming shut.
. "$(dirname "$0")/common.inc"
tone "$WORK/thud.wav" 0.45 sine 90-45 fade q 0.001 0.45 0.4
tone "$WORK/clang.wav" 0.45 whitenoise fade q 0.001 0.45 0.42 lowpass 1800 gain -6
chord "$WORK/ring.wav" 0.45 2 sine 420 sine 630 fade h 0.001 0.45 0.43 gain -12
sx -m "$WORK/thud.wav" "$WORK/clang.wav" "$WORK/ring.wav" "$OUT" reverb 25 norm -2
