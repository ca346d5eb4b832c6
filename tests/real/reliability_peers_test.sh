#!/bin/sh
# The real program losing what it talks to: the JACK server stopped or
# killed while a tune plays and the audio server of the built-in
# synthesizer killed (it goes on silently and quits normally), the X server
# killed (it ends at once with a message and status 1, without spinning),
# and SIGTERM, the system's logoff (it ends at once with status 0).
set -eu
tonebell=$1
. "$(dirname "$0")/reliability_lib.sh"

tune="$midi_dir/tune"
mkdir "$tune"
# 12 notes, about 2 s.
printf 'abcdef\nghijkl\n' >"$tune/tonebell.txt"

# The program went on to the end of the tune: once it is over, one Esc ends
# the final wait, and that clears the console.
check_went_on() {
  sleep 2.5
  check "$1: the echoed tune is on the console" '[ "$(text_ink)" -gt 50 ]'
  check "$1: the final wait does not spin" not_spinning
  xdotool key Escape
  check "$1: the tune went on to its end; Esc ends the final wait" 'wait_for console_clear'
  quit_by_menu
  check "$1: quits with status 0 (status $status)" '[ "$status" = 0 ]'
}

start_x
for signal in TERM KILL; do
  echo "--- the JACK server ended by SIG$signal while a tune plays"
  start_jack_monitor
  midi_mark
  run_program "$tune"
  xdotool key alt+g l
  wait_midi 2 '^90 '
  kill -"$signal" "$jack_pid"
  wait "$jack_pid" 2>/dev/null || true
  check_went_on "JACK server ended by SIG$signal"
  stop_jack_monitor
done

echo "--- the audio server of the built-in synthesizer killed while a tune plays"
start_pulse
pulse_pid=${midi_pids%% *}
run_program "$tune"
check "the synthesizer plays into the audio server" "wait_for sh -c 'pactl list short sink-inputs | grep -q .'"
xdotool key alt+g l
sleep 0.5
kill -KILL "$pulse_pid"
wait "$pulse_pid" 2>/dev/null || true
check_went_on "audio server killed"

# The X server killed in each of the program's waits: while a note sounds,
# in the final wait, in the missing-file alert, and in the main loop.
for moment in playing waiting alert idle; do
  echo "--- the X server killed, $moment"
  start_x
  folder="$tune"
  [ "$moment" = alert ] && folder="$midi_dir"
  run_program "$folder"
  case "$moment" in
    playing) xdotool key alt+g l && sleep 0.5 ;;
    waiting) xdotool key alt+g l && sleep 2.5 ;;
    alert) xdotool key alt+g l && wait_for popup_shown ;;
    idle) sleep 0.3 ;;
  esac
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  wait_end 1
  check "X killed, $moment: ends within a second with status 1 (status $status)" '[ "$status" = 1 ]'
  [ "$status" = running ] && stop_program
  check "X killed, $moment: says why" \
    'grep -qx "tonebell: the connection to the display was lost" "$midi_dir/tonebell.log"'
done

start_x
for moment in playing waiting alert idle; do
  echo "--- SIGTERM, $moment"
  folder="$tune"
  [ "$moment" = alert ] && folder="$midi_dir"
  run_program "$folder"
  case "$moment" in
    playing) xdotool key alt+g l && sleep 0.5 ;;
    waiting) xdotool key alt+g l && sleep 2.5 ;;
    alert) xdotool key alt+g l && wait_for popup_shown ;;
    idle) sleep 0.3 ;;
  esac
  kill -TERM "$program_pid"
  wait_end 1
  check "SIGTERM, $moment: ends within a second with status 0 (status $status)" '[ "$status" = 0 ]'
  [ "$status" = running ] && stop_program
  # Without a sound server it said once, at the start, that it plays silently.
  check "SIGTERM, $moment: says nothing more" \
    '! grep -v "playing silently$" "$midi_dir/tonebell.log"'
done

finish
