# The background tune: a 32-second loop in A minor at 120 beats a minute, sixteen bars of melody,
# bass, soft chords and light percussion. A note is NAME:EIGHTHS; R is a rest.
. "$(dirname "$0")/common.inc"
EIGHTH=0.25
BARS=16

MELODY="
A4:2 C5:1 E5:1 A5:2 G5:1 E5:1   F5:2 E5:1 C5:1 A4:3 C5:1
E5:2 G5:1 E5:1 C5:2 D5:1 E5:1   D5:3 B4:1 G4:4
A4:2 C5:1 E5:1 A5:2 B5:1 C6:1   A5:2 G5:1 F5:1 E5:2 C5:2
B4:2 D5:1 E5:1 G#5:3 E5:1       B5:4 R:2 E5:1 G#5:1
A5:2 G5:1 F5:1 E5:2 F5:1 G5:1   D5:2 E5:1 F5:1 G5:3 F5:1
E5:2 D5:1 C5:1 G4:2 C5:2        E5:3 D5:1 C5:2 B4:2
A4:2 D5:1 F5:1 A5:2 F5:1 D5:1   G#4:2 B4:1 E5:1 G#5:2 B5:2
C6:2 B5:1 A5:1 E5:2 C5:1 B4:1   A4:4 R:2 G#4:1 B4:1"

BASS="
A2:2 E3:2 A3:2 E3:2  F2:2 C3:2 F3:2 C3:2  C3:2 G3:2 C4:2 G3:2  G2:2 D3:2 G3:2 D3:2
A2:2 E3:2 A3:2 E3:2  F2:2 C3:2 F3:2 C3:2  E2:2 B2:2 E3:2 B2:2  E2:2 B2:2 E3:2 B2:2
F2:2 C3:2 F3:2 C3:2  G2:2 D3:2 G3:2 D3:2  C3:2 G3:2 C4:2 G3:2  A2:2 E3:2 A3:2 E3:2
D3:2 A3:2 D4:2 A3:2  E2:2 B2:2 E3:2 B2:2  A2:2 E3:2 A3:2 E3:2  E2:2 B2:2 E3:2 G#3:2"

CHORDS="Am F C G Am F E E F G C Am Dm E Am E"
declare -A CHORD_NOTES=([Am]="A3 C4 E4" [F]="F3 A3 C4" [C]="G3 C4 E4" [G]="G3 B3 D4"
                        [E]="G#3 B3 E4" [Dm]="A3 D4 F4")

silence() { sx -n -r $RATE -c 1 -b 16 "$1" trim 0 "$2"; }

# track NAME "NOTES" SYNTH-KIND: one file per note, joined end to end.
track() {
  local name=$1 notes=$2 kind=$3 i=0 files=()
  for event in $notes; do
    local pitch=${event%%:*} len
    len=$(echo "${event##*:} * $EIGHTH" | bc -l)
    local file="$WORK/$name-$i.wav"
    if [ "$pitch" = R ]; then
      silence "$file" "$len"
    else
      tone "$file" "$len" $kind "$pitch" fade q 0.004 "$len" 0.06
    fi
    files+=("$file")
    i=$((i + 1))
  done
  sx "${files[@]}" "$WORK/$name.wav"
}

track melody "$MELODY" pluck
track bass "$BASS" pluck
sx "$WORK/bass.wav" "$WORK/bass-soft.wav" lowpass 700 gain -3

files=()
i=0
for name in $CHORDS; do
  chord "$WORK/pad-$i.wav" 2 3 $(for n in ${CHORD_NOTES[$name]}; do echo triangle "$n"; done) \
    fade q 0.15 2 0.4
  files+=("$WORK/pad-$i.wav")
  i=$((i + 1))
done
sx "${files[@]}" "$WORK/pads.wav" lowpass 1500 gain -14

# One bar of percussion: a soft kick on beats one and three, a tick on every off-beat.
tone "$WORK/kick.wav" 0.5 sine 110-45 fade q 0.002 0.5 0.45 gain -3
tone "$WORK/tick.wav" 0.25 whitenoise gain -20 fade q 0.001 0.25 0.22 highpass 6000
silence "$WORK/rest.wav" 0.25
sx "$WORK/rest.wav" "$WORK/tick.wav" "$WORK/ticks.wav" repeat 3
sx "$WORK/kick.wav" "$WORK/rest.wav" "$WORK/rest.wav" "$WORK/kicks.wav" repeat 1
sx -m "$WORK/kicks.wav" "$WORK/ticks.wav" "$WORK/drums.wav" repeat $((BARS - 1))

LENGTH=$(echo "$BARS * 8 * $EIGHTH" | bc -l)
sx -m -v 0.5 "$WORK/melody.wav" -v 0.4 "$WORK/bass-soft.wav" -v 0.5 "$WORK/pads.wav" \
   -v 0.3 "$WORK/drums.wav" -c 1 "$WORK/mix.wav" trim 0 "$LENGTH"
sx "$WORK/mix.wav" "$OUT" gain -3 reverb 20 50 60 fade q 0.01 "$LENGTH" 0.01 norm -3
