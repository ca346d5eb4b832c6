#!/bin/sh
# The real program losing what it talks to: the JACK server stopped or
# killed while a tune plays and the audio server of the built-in
# synthesizer killed (it goes on silently and quits normally), the X server
# killed (it ends, without hanging, with a message and status 1), and
# SIGTERM, the system's logoff (it ends, without hanging, with status 0).
# How soon it ends is measured by make bench; here each end is waited for
# 30 s at most and the time it took is printed.
set -eu
tonebell=$1
. "$(dirname "$0")/reliability_lib.sh"

tune="$work/tune"
mkdir "$tune"
# 12 notes, about 2 s.
printf 'abcdef\nghijkl\n' >"$tune/tonebell.txt"

# The program went on to the end of the tune: once it is over, one Esc ends
# the final wait, and that clears the console.
check_went_on() {
  check "$1: the echoed tune is on the console" 'wait_for tune_over'
  check "$1: the final wait does not spin" not_spinning
  xdotool key Escape
  check "$1: the tune went on to its end; Esc ends the final wait" 'wait_for console_clear'
  quit_by_menu
  check "$1: quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'
}

start_x
for signal in TERM KILL; do
  step "the JACK server ended by SIG$signal while a tune plays"
  start_jack_monitor
  midi_mark
  run_program "$tune"
  xdotool key alt+g l
  wait_midi 2 '^90 '
  kill -"$signal" "$jack_pid"
  await_end "$jack_pid"
  check_went_on "JACK server ended by SIG$signal"
  stop_jack_monitor
done

step "the audio server of the built-in synthesizer killed while a tune plays"
start_pulse
run_program "$tune"
check "the synthesizer plays into the audio server" "wait_for sh -c 'pactl list short sink-inputs | grep -q .'"
xdotool key alt+g l
wait_for tune_playing
kill -KILL "$pulse_pid"
await_end "$pulse_pid"
untrack "$pulse_pid"
check_went_on "audio server killed"

# Brings the program into one of its waits: while a note sounds, in the
# final wait after the tune, in the missing-file alert, in the main loop.
into() {
  case "$1" in
    playing) xdotool key alt+g l && wait_for tune_playing ;;
    waiting) xdotool key alt+g l && wait_for tune_over ;;
    alert) xdotool key alt+g l && wait_for popup_shown ;;
    idle) ;;
  esac
}

# The X server killed in each of the program's waits: while a note sounds,
# in the final wait, in the missing-file alert, and in the main loop.
for moment in playing waiting alert idle; do
  step "the X server killed, $moment"
  start_x
  folder="$tune"
  [ "$moment" = alert ] && folder="$work"
  run_program "$folder"
  into "$moment"
  kill -KILL "$xvfb_pid"
  await_end "$xvfb_pid"
  wait_end
  check "X killed, $moment: ends with status 1, no hang (status $status, after $took)" '[ "$status" = 1 ]'
  [ "$status" = "still running" ] && stop_program
  check "X killed, $moment: says why" \
    'grep -qx "tonebell: the connection to the display was lost" "$work/tonebell.log"'
done

start_x
for moment in playing waiting alert idle; do
  step "SIGTERM, $moment"
  folder="$tune"
  [ "$moment" = alert ] && folder="$work"
  run_program "$folder"
  into "$moment"
  kill -TERM "$program_pid"
  wait_end
  check "SIGTERM, $moment: ends with status 0, no hang (status $status, after $took)" '[ "$status" = 0 ]'
  [ "$status" = "still running" ] && stop_program
  # Without a sound server it said once, at the start, that it plays silently.
  check "SIGTERM, $moment: says nothing more" '! grep -v "playing silently$" "$work/tonebell.log"'
done

finish
