#!/bin/sh
# The real program on a JACK server, told where to send the notes: its
# "Tonebell" port is connected there, the tune arrives note for note behind
# the link's All Notes Off, and quitting turns the notes off and closes the
# port.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"

start_desktop
start_jack 64 sync
start_recorder midi-monitor "$work/recorded.txt"
cd "$work"
printf 'AbI\n' >tonebell.txt
export TONEBELL_OUTPUT=jack:midi-monitor:input
start_program
# Général, Lecture; Esc once the tune's three notes are over; Général, Fin.
xdotool key alt+g l
check "the program's port is connected to the MIDI client" \
  'wait_for sh -c "jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q midi-monitor:input"'
wait_for sh -c "[ \$(grep -c ' 80 ' '$work/recorded.txt') -ge 3 ]" || true
xdotool key Escape alt+g f
wait_exit
check "the program quits with status 0, printing nothing (status $status, after $took)" \
  '[ "$status" = 0 ] && [ ! -s "$work/tonebell.log" ]'
check "the port is gone with the program" '! jack_lsp | grep -q "^Tonebell:"'
check "the monitor took every message" "stop_recorder $recorder_pid"
check "the tune arrives note for note" '[ "$(recorded "$work/recorded.txt" | tr "\n" ";")" = \
  "b0 7b 00;c0 0e;90 41 7f;80 41 00;90 62 7f;80 62 00;90 49 7f;80 49 00;b0 7b 00;" ]'
finish
