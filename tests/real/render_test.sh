#!/bin/sh
# tonebell --render, with no display and no sound server: a MIDI file that
# fluidsynth and timidity read note for note, a WAV as loud as the live
# synthesizer heard through a PulseAudio null sink, the errors as a
# command-line program gives them, a file size limit too, a replaced file's
# permissions kept (set-user-ID not), the card file never written over, and
# nothing left behind when a signal ends a render.
set -eu
tonebell=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
play="$BUILD_DIR/tests/midi/midi_play"
dump="$BUILD_DIR/tests/render/smf_dump"
font=/usr/share/sounds/sf2/TimGM6mb.sf2
tune="$work/tune"
mkdir -p "$tune"
cd "$tune"

# Peak level in dBFS of a WAV or of raw 48 kHz stereo samples.
peak() { sox "$@" -n stats 2>&1 | sed -n 's/^Pk lev dB *\([-0-9.inf]*\).*/\1/p'; }
seconds() { soxi -D "$1"; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

printf 'Ab\351,"do,re"\r\nmi fa\n' >tonebell.txt
notes=13  # every character but the comma and quotes between pieces, and the line ends

status=0
"$tonebell" --render=tune.mid >render.out 2>&1 || status=$?
check "MIDI: status 0 without a display, nothing printed" '[ "$status" = 0 ] && [ ! -s render.out ]'
"$dump" tune.mid >ours.txt
check "MIDI: $notes notes read back" '[ "$(grep -c " 90 " ours.txt)" = "$notes" ]'

# timidity writes back what it read as a MIDI file of its own; its moments
# are within a millisecond of ours.
printf 'soundfont %s\n' "$font" >timidity.cfg
timidity -c timidity.cfg -Om -o timidity.mid tune.mid >timidity.out 2>&1 || true
"$dump" timidity.mid >timidity.txt 2>&1 || true
check "timidity reads every message at its moment" \
  'paste -d" " ours.txt timidity.txt | awk "{ n++; d = \$1 - \$(NF / 2 + 1); if (d < -1 || d > 1) bad++;
     for (i = 2; i <= NF / 2; i++) if (\$i != \$(NF / 2 + i)) bad++ } END { exit bad || n != $((2 * notes + 3)) }"'
timidity -c timidity.cfg -Ow -o timidity.wav tune.mid >timidity.out 2>&1 || true
check "timidity plays it (peak $(peak timidity.wav) dBFS)" 'above "$(peak timidity.wav)" -30'

fluidsynth -ni -r 44100 -F fluidsynth.wav "$font" tune.mid >fluidsynth.out 2>&1 || true
check "fluidsynth plays it without a complaint (peak $(peak fluidsynth.wav) dBFS)" \
  '! grep -qi "error\|warning" fluidsynth.out && above "$(peak fluidsynth.wav)" -30'
check "fluidsynth plays it whole ($(seconds fluidsynth.wav) s)" 'above "$(seconds fluidsynth.wav)" "$notes * 0.165"'

status=0
"$tonebell" --render=tune.wav >render.out 2>&1 || status=$?
check "WAV: status 0 without a display or a sound server, nothing printed" '[ "$status" = 0 ] && [ ! -s render.out ]'
check "WAV: the notes and 4 s of tail ($(seconds tune.wav) s)" \
  '[ "$(soxi -s tune.wav)" = "$(( (notes * 165 + 4000) * 441 / 10 ))" ] && [ "$(soxi -r tune.wav)" = 44100 ]'

# The same bell from the live synthesizer, through PulseAudio, and rendered.
start_pulse
parec -d tonebell_null.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=10 >live.raw &
track $!
wait_for test -s live.raw
"$play" C00E 90457F +165 804500 +1500 >play.out 2>&1 || true
printf 'E\n' >bell.txt
"$tonebell" --render=bell.wav --card=bell.txt
live=$(peak -t raw -r 48000 -e signed -b 16 -c 2 live.raw)
ours=$(peak bell.wav)
check "the rendered bell is as loud as the live one ($ours against $live dBFS)" \
  'awk -v a="$ours" -v b="$live" "BEGIN { d = a - b; exit !(d > -1.5 && d < 1.5) }"'

# The errors: one line, a status, no file; the last line without its line
# end: the lines before it are written.
status=0
"$tonebell" --render=none.wav --card=missing.txt >error.out 2>&1 || status=$?
check "a missing card: status 1, one line" '[ "$status" = 1 ] && [ "$(wc -l <error.out)" = 1 ] && [ ! -e none.wav ]'
printf 'ab\ncd' >open.txt
status=0
"$tonebell" --render=open.mid --card=open.txt >error.out 2>&1 || status=$?
check "a last line without line end: status 62, the line before it written" \
  '[ "$status" = 62 ] && grep -q "\"cd\" was left out" error.out && [ "$("$dump" open.mid | grep -c " 90 ")" = 2 ]'
status=0
"$tonebell" --card=open.txt >error.out 2>&1 || status=$?
check "--card without --render: status 2" '[ "$status" = 2 ] && grep -q "goes with --render" error.out'
check "--help lists --render and --card" '"$tonebell" --help | grep -q -- "--render=FILE" && "$tonebell" --help | grep -q -- "--card=PATH"'

awk 'BEGIN { for (i = 0; i < 400; i++) print "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz" }' >long.txt

# A file size limit is a write error like a full disk: the old file stays.
mkdir limited
printf 'old\n' >limited/kept.wav
status=0
(ulimit -f 10 && "$tonebell" --render=limited/kept.wav --card=long.txt) >error.out 2>&1 || status=$?
check "a file size limit: status 3, one line, the old file kept, nothing else ($(ls -A limited))" \
  '[ "$status" = 3 ] && [ "$(wc -l <error.out)" = 1 ] && grep -q "File too large" error.out &&
   [ "$(cat limited/kept.wav)" = old ] && [ "$(ls -A limited)" = kept.wav ]'
status=0
(ulimit -f 10 && "$tonebell" --render=limited/new.wav --card=long.txt) >error.out 2>&1 || status=$?
check "... and with no old file, none is left" '[ "$status" = 3 ] && [ "$(ls -A limited)" = kept.wav ]'

# A file replaced keeps its permissions, but not set-user-ID.
chmod 600 limited/kept.wav
"$tonebell" --render=limited/kept.wav --card=bell.txt
check "a 0600 file stays 0600 ($(stat -c %a limited/kept.wav))" '[ "$(stat -c %a limited/kept.wav)" = 600 ]'
chmod 4755 limited/kept.wav
"$tonebell" --render=limited/kept.wav --card=bell.txt
check "a 4755 file becomes 755 ($(stat -c %a limited/kept.wav))" '[ "$(stat -c %a limited/kept.wav)" = 755 ]'

# The card file is never written over.
cp bell.txt card.mid
status=0
"$tonebell" --render=card.mid --card=./card.mid >error.out 2>&1 || status=$?
check "the card file as the output: status 3, one line, the card kept" \
  '[ "$status" = 3 ] && [ "$(wc -l <error.out)" = 1 ] && grep -q "is the card file" error.out && cmp -s bell.txt card.mid'

# A signal in the middle of a long render leaves neither the file nor its temporary.
mkdir cut
"$tonebell" --render=cut/long.wav --card=long.txt &
render=$!
# Its temporary is open in cut/, named or not.
wait_for sh -c "ls -l /proc/$render/fd | grep -q '$(pwd -P)/cut/'"
kill -TERM "$render"
status=0
wait "$render" || status=$?
check "SIGTERM while rendering: status 143, nothing left ($(ls -A cut))" '[ "$status" = 143 ] && [ -z "$(ls -A cut)" ]'
finish
