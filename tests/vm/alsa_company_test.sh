#!/bin/sh
# The ALSA sequencer in company and out of order, in the virtual machine: a
# FluidSynth started after the program is connected by auto, and a
# subscription undone mid-note (aconnect -x) leaves nothing sounding there;
# under alsa:FLUID the start waits for a FluidSynth that comes late, and
# one restarted is connected again; two copies started at once name their
# clients apart; a sequencer that refuses the user says so. The bounds
# only tell a hang; the times are printed.
set -eu
tonebell=$1
. "$(dirname "$0")/alsa_lib.sh"

start_desktop
start_pulse
pactl load-module module-null-sink sink_name=fluid_null >/dev/null
in_tune_folder "abcdefghijklmnopqrstuvwxyz"
ours() { client_number Tonebell; }
# Checks that the program's port gets connected to FluidSynth's, with the
# time that took; under emulation one look (two aconnect -l) takes most of
# a second, so whether the first look found it is said too.
linked_to_fluid() { [ "$(connections "$(ours)")" = "$fluid:0" ]; }
fluid_connected() {
  clock_cs
  _fc_start=$_now
  _fc=no
  _fc_when="after it came"
  if linked_to_fluid; then
    _fc=yes
    _fc_when="after it came, at the first look"
  else
    eventually linked_to_fluid && _fc=yes
  fi
  check "$1 ($(since "$_fc_start") $_fc_when)" '[ $_fc = yes ]'
}
# FluidSynth's own log of what it took: "noteon 97", "noteoff 97", "cc 123".
fluid_took() {
  sed -n 's/^event_pre_noteon [0-9]* \([0-9]*\) [0-9]*$/noteon \1/p
    s/^event_pre_noteoff [0-9]* \([0-9]*\) [0-9]*$/noteoff \1/p
    s/^event_pre_cc [0-9]* \(123\) [0-9]*$/cc \1/p' "$work/fluidsynth.log"
}

step "auto, and a FluidSynth started after the program"
start_program
start_fluidsynth fluid_null -d
fluid_connected "auto connects to it"

step "the subscription undone mid-note"
xdotool key alt+g
sleep 0.3
xdotool key l
eventually '[ "$(fluid_took | grep -c "^noteon")" -ge 3 ]'
aconnect -x
sleep 1
# The first ends the piece, the second the final wait.
xdotool key Escape
sleep 0.3
xdotool key Escape
last=$(fluid_took | grep "^noteon" | tail -n 1 | cut -d' ' -f2)
check "FluidSynth got the note-off of the note sounding ($last), then All Notes Off, and no more" \
  '[ "$(fluid_took | tail -n 3 | tr "\n" ";")" = "noteon $last;noteoff $last;cc 123;" ]'
quit_quietly

step "alsa:FLUID, FluidSynth started after the program"
kill -TERM "$fluid_pid"
await_end "$fluid_pid"
untrack "$fluid_pid"
TONEBELL_OUTPUT=alsa:FLUID $launch "$tonebell" >"$work/tonebell.log" 2>&1 &
program=$!
track $program
sleep 2
start_fluidsynth fluid_null
fluid_connected "connected to it"
wait_alive "$program" xdotool search --name "Vexalune : Tonebell 1"

step "alsa:FLUID, FluidSynth restarted"
kill -KILL "$fluid_pid"
wait "$fluid_pid" 2>/dev/null || true
untrack "$fluid_pid"
start_fluidsynth fluid_null
fluid_connected "connected to the new one, $fluid"
kill -TERM "$program"
wait_exit
check "the program ends with status 0 (status $status)" '[ "$status" = 0 ]'

step "two copies started at once"
start_alsa_recorder recorder "$work/recorder.txt"
recorder=$(client_number recorder)
for copy in 1 2; do
  $launch "$tonebell" >"$work/copy$copy.log" 2>&1 &
  track $!
  eval "copy$copy=\$!"
done
named() { aconnect -l | sed -n "s/^client \([0-9]*\): '\(Tonebell[^']*\)' .*/\2/p" | sort | tr '\n' ' '; }
eventually '[ "$(named | wc -w)" = 2 ]' || true
second=$(aconnect -l | sed -n "s/^client \([0-9]*\): 'Tonebell-\1' .*/\1/p")
check "one client is Tonebell, the other Tonebell and its number ($(named))" \
  '[ -n "$second" ] && [ "$(named)" = "Tonebell Tonebell-$second " ]'
check "aconnect Tonebell-$second:0 reaches that one" \
  'aconnect "Tonebell-$second:0" recorder:0 && connections "$second" | grep -qx "$recorder:0"'
for copy in "$copy1" "$copy2"; do
  kill -TERM "$copy"
  await_end "$copy"
  untrack "$copy"
done

step "a sequencer that refuses the user"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/ "$tonebell" --output=alsa:FLUID \
  >"$work/refused.out" 2>"$work/refused.err" || status=$?
head -n 1 "$work/refused.err"
check "status 2 ($status), saying that permission is denied and that the audio group gives access" \
  '[ "$status" = 2 ] && head -n 1 "$work/refused.err" | grep "permission denied" | grep -q "audio group"'
finish
