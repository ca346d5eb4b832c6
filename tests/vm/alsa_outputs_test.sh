#!/bin/sh
# The ALSA sequencer as a user meets it, in the virtual machine: what
# --list-outputs offers, where auto connects, the destinations named as
# aconnect names them, one not found, and the ends by signal during a note.
set -eu
tonebell=$1
. "$(dirname "$0")/alsa_lib.sh"

start_desktop
start_pulse
start_alsa_recorder recorder "$work/recorder.txt"
start_fluidsynth
recorder=$(client_number recorder)
virmidi=$(client_number "Virtual Raw MIDI 0-0")

echo "--- the list"
"$tonebell" --list-outputs >"$work/list.txt" 2>&1
cat "$work/list.txt"
for row in "  alsa:14:0 'Midi Through'" "  alsa:$recorder:0 'recorder':'input'" \
  "* alsa:$fluid:0 'FLUID Synth ($fluid_pid)'" "  alsa:$virmidi:0 'Virtual Raw MIDI 0-0'"; do
  check "listed: $row" 'sed "s/  */ /2" "$work/list.txt" | grep -qF "$row"'
done

echo "--- auto"
in_tune_folder "abcdefghijklmnopqrstuvwxyz"
start_program
check "auto connects to FluidSynth's port, and only to it" \
  'eventually "[ \"\$(connections \$(client_number Tonebell))\" = $fluid:0 ]"'
quit_quietly

echo "--- destinations by number, name and a name's prefix"
# What --output names, and the port it connects to.
for row in "14:0 14:0" "14 14:0" "Midi Through 14:0" "Midi Through:0 14:0" "Midi 14:0" \
  "FLUID $fluid:0" "recorder $recorder:0" "$recorder:0 $recorder:0"; do
  name=${row% *}
  want=${row##* }
  export TONEBELL_OUTPUT="alsa:$name"
  start_program bare || cat "$work/tonebell.log"
  unset TONEBELL_OUTPUT
  check "alsa:$name connects to $want" \
    'eventually "[ \"\$(connections \$(client_number Tonebell))\" = $want ]"'
  kill -TERM "$program"
  wait_exit
done

echo "--- a destination not found"
set +e
"$tonebell" --output=alsa:nosuch >"$work/tonebell.log" 2>&1
status=$?
set -e
cat "$work/tonebell.log"
check "alsa:nosuch: status 2 (status $status), and says why" '[ "$status" = 2 ] && grep -q nosuch "$work/tonebell.log"'

for signal in TERM INT; do
  echo "--- SIG$signal during a note"
  start_alsa_recorder "ends$signal" "$work/$signal.txt"
  export TONEBELL_OUTPUT="alsa:ends$signal"
  start_program || cat "$work/tonebell.log"
  unset TONEBELL_OUTPUT
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  eventually '[ "$(recorded "$work/$signal.txt" | grep -c "^90 ")" -ge 3 ]' || true
  kill -"$signal" "$program"
  wait_exit
  check "SIG$signal ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
  stop_recorder "$recorder_pid" || true
  last_on=$(recorded "$work/$signal.txt" | grep "^90 " | tail -n 1 | cut -d' ' -f2)
  check "SIG$signal: the last messages are the note-off of note $last_on and All Notes Off" \
    '[ "$(recorded "$work/$signal.txt" | tail -n 2 | tr "\n" ";")" = "80 $last_on 00;b0 7b 00;" ]'
done
finish
