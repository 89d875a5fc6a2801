# Riffled paper tiles: a run of short bright noise flicks.
. "$(dirname "$0")/common.inc"
files=()
for i in 0 1 2 3 4 5 6 7 8 9; do
  len=$(printf '0.0%d' $((4 + i % 3)))
  tone "$WORK/f$i.wav" "$len" pinknoise fade q 0.001 "$len" 0.03 bandpass $((2000 + i * 150)) 1500
  files+=("$WORK/f$i.wav")
done
sx "${files[@]}" "$OUT" norm -4
