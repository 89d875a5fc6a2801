# Rising arpeggio and a held major chord for finding the required word.
. "$(dirname "$0")/common.inc"
n=0
for note in C5 E5 G5; do
  tone "$WORK/n$n.wav" 0.13 pluck $note fade q 0.002 0.13 0.02
  n=$((n + 1))
done
chord "$WORK/chord.wav" 1.1 3 pluck C6 pluck G5 pluck E5 fade h 0.002 1.1 0.7
sx "$WORK/n0.wav" "$WORK/n1.wav" "$WORK/n2.wav" "$WORK/chord.wav" "$OUT" reverb 30 norm -3
