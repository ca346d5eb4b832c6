#!/bin/sh
# With no JACK server, no ALSA sequencer destination and no audio server the
# mapper does not open, the messages are refused, and nothing is printed; the
# real program starts, plays, and quits with status 0, printing nothing.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
play="$BUILD_DIR/tests/midi/midi_play"

status=0
"$play" C00E 90457F +50 804500 >"$work/play.out" 2>&1 || status=$?
check "midi_play finds no output: status 3, not $status (an ALSA sequencer destination on this machine opens it)" \
  '[ "$status" = 3 ]'
check "midi_play prints nothing" '[ ! -s "$work/play.out" ]'

start_desktop
cd "$work"
printf 'AbI\n' >tonebell.txt
start_program
# Général, Lecture; Esc once the tune is over; Général, Fin.
xdotool key alt+g l
check "the tune is played to its end" 'wait_for tune_over'
xdotool key Escape alt+g f
wait_exit
check "the program quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'
check "it prints nothing" '[ ! -s "$work/tonebell.log" ]'
finish
