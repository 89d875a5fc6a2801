# An old school bell: a struck bright tone with a fast hammer tremolo.
. "$(dirname "$0")/common.inc"
chord "$WORK/a.wav" 1.4 3 sine 1046.5 sine 2510 sine 3400 fade h 0.002 1.4 1.0
sx "$WORK/a.wav" "$OUT" tremolo 22 70 reverb 30 norm -3
