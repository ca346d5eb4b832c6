#!/bin/sh
# However the program ends, no note is left sounding at its MIDI
# destination: SIGTERM and SIGINT in the middle of a tune end it with status
# 0 after the sounding note's note-off and All Notes Off on channel 1, the
# last messages the recorder gets. A fatal error keeps its status whatever
# ends its box: SIGTERM, or the display lost.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 64 sync
# Long lines: the signal comes while they play.
in_tune_folder "abcdefghijklmnopqrstuvwxyz"

for signal in TERM INT; do
  step "SIG$signal during a note"
  start_recorder recorder "$work/$signal.txt"
  signal_during_note "$signal" jack:recorder:input "$work/$signal.txt"
done

printf 'abc' >"$work/tune/tonebell.txt"
for ending in SIGTERM display; do
  step "the fatal error box of a last line without its end, then $ending"
  [ "$ending" = display ] && start_xvfb && start_openbox
  start_program
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  check "the fatal error box opens" 'wait_for xdotool search --name "^Erreur$"'
  if [ "$ending" = SIGTERM ]; then kill -TERM "$program"; else stop_pid "$xvfb_pid"; fi
  wait_exit
  check "$ending during the box: the error's status 62 (status $status)" '[ "$status" = 62 ]'
done
finish
