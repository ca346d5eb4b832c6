#!/bin/sh
# A PipeWire desktop where the system's libjack is jackd's (Debian,
# Ubuntu): the program started without pw-jack finds no JACK server, and
# says that PipeWire runs and that pw-jack reaches its JACK, in
# --list-outputs and when a jack: destination is not reached. Through
# pw-jack the list has PipeWire's JACK inputs and no such line. With no
# sound server at all and no sound device, the synthesizer's line says it
# plays silently. The bounds only tell a hang.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"

hint="but PipeWire does: \`pw-jack tonebell\` reaches its JACK"
# The program in the background, waited for as a check that nothing hangs;
# sets status and took.
run() {
  "$@" >"$work/out" 2>"$work/err" &
  await_end $!
}
failure_context() {
  echo "the program's stdout:"
  cat "$work/out"
  echo "its stderr:"
  cat "$work/err"
  pipewire_said
}
synth_line() { grep '^. synth ' "$work/out" || true; }

step "no sound server"
run "$tonebell" --list-outputs
check "the list, status 0 (status $status, after $took), and no word of PipeWire" \
  '[ "$status" = 0 ] && grep -q "^. none " "$work/out" && ! grep -q PipeWire "$work/err"'
if ls /dev/snd/pcmC*p >/dev/null 2>&1; then
  echo "  this machine has a sound device: $(synth_line)"
else
  check "no sound device: the synthesizer plays silently ($(synth_line))" \
    'synth_line | grep -q ", silently: no audio device or server answers$"'
fi

step "PipeWire runs, the program on jackd's libjack"
start_pipewire
start_pw_recorder rec "$work/rec.txt"
run "$tonebell" --list-outputs
check "--list-outputs: status 0 (status $status, after $took), no JACK input listed" \
  '[ "$status" = 0 ] && ! grep -q "^. *jack:" "$work/out"'
check "... and it says where PipeWire's JACK is" \
  '[ "$(cat "$work/err")" = "tonebell: no JACK server runs, $hint" ]'
check "... the synthesizer plays through PipeWire's PulseAudio ($(synth_line))" \
  'synth_line | grep -q ", through PipeWire'"'"'s PulseAudio$"'
run "$tonebell" --output=jack:rec:input
check "a jack: destination: status 2 (status $status, after $took), and where PipeWire's JACK is" \
  '[ "$status" = 2 ] && [ "$(head -n 1 "$work/err")" = "tonebell: no JACK server runs for jack:rec:input, $hint" ]'

step "through pw-jack"
run pw-jack "$tonebell" --list-outputs --output=jack:rec:input
check "its JACK inputs are listed: status 0 (status $status, after $took), nothing said" \
  '[ "$status" = 0 ] && grep -q "^  jack:rec:input " "$work/out" && [ ! -s "$work/err" ]'
finish
