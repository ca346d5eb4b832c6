#!/bin/sh
# With no JACK server, no ALSA sequencer and no audio server nothing can
# sound: the mapper says so in one line on stderr, and nothing else is
# printed, whatever the libraries would say; the real program starts,
# plays, and quits with status 0. With --output=none it says nothing.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
play="$BUILD_DIR/tests/midi/midi_play"
line="tonebell: no MIDI destination and no audio server: playing silently"

status=0
"$play" C00E 90457F +50 804500 >"$work/play.out" 2>&1 || status=$?
check "the mapper opens (status $status) and says once that it plays silently" \
  '[ "$status" = 0 ] && [ "$(cat "$work/play.out")" = "$line" ]'
status=0
"$play" --output=none C00E 90457F +50 804500 >"$work/none.out" 2>&1 || status=$?
check "with none, nothing opens (status $status) and nothing is said" \
  '[ "$status" = 3 ] && [ ! -s "$work/none.out" ]'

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
check "it prints that one line only" '[ "$(cat "$work/tonebell.log")" = "$line" ]'
finish
