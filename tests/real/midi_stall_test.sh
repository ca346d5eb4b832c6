#!/bin/sh
# No sound server can freeze the window. With jackd or PulseAudio stopped
# (SIGSTOP) while the program idles, a Lecture and Ctrl+Break still bring up
# "Stop ?"; with jackd stopped before the start, the start-up hint is drawn.
# A PulseAudio killed in the middle of a tune and started again is heard at
# the next Lecture. The bounds only tell a hang; the times are printed.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 64
jack_pid=${pids%% *}
start_pulse
pulse_pid=${pids%% *}
start_recorder recorder "$work/recorded.txt"
in_tune_folder "abcdefghijkl"

# Lecture, then the break key while the tune would play: the question shows.
break_question() {
  clock_cs
  t0=$_now
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  sleep 0.5
  xdotool keydown ctrl+Pause
  shown=no
  wait_for xdotool search --name "^Erreur$" && shown=yes
  xdotool keyup ctrl+Pause
  check "$1: \"Stop ?\" shows ($(since "$t0") from Alt+G)" '[ $shown = yes ]'
  xdotool key n
  check "$1: No goes on" 'eventually "! xdotool search --name ^Erreur$ >/dev/null"'
}

for server in jackd PulseAudio; do
  step "$server stopped while the program idles"
  if [ $server = jackd ]; then export TONEBELL_OUTPUT=jack:recorder:input; fi
  start_program
  unset TONEBELL_OUTPUT
  sleep 1
  if [ $server = jackd ]; then stopped=$jack_pid; else stopped=$pulse_pid; fi
  kill -STOP "$stopped"
  break_question "$server stopped"
  kill -CONT "$stopped"
  sleep 2.5
  xdotool key Escape
  quit_by_menu
  check "$server stopped: Fin ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
done

step "jackd stopped before the start"
kill -STOP "$jack_pid"
clock_cs
t0=$_now
start_program
check "the hint is drawn ($(since "$t0") from the start)" 'eventually "[ \$(text_ink) -gt 50 ]"'
kill -CONT "$jack_pid"
quit_by_menu
check "jackd stopped at the start: Fin ends with status 0 (status $status)" '[ "$status" = 0 ]'

step "PulseAudio killed while a tune plays, then started again"
start_program
xdotool key alt+g
sleep 0.3
xdotool key l
sleep 0.7
kill -KILL "$pulse_pid"
wait "$pulse_pid" 2>/dev/null || true
untrack "$pulse_pid"
sleep 2
xdotool key Escape
start_pulse
start_sink_recording again
lecture 2.5
rms=$(sink_rms again)
check "the next Lecture is heard on the new server (RMS $rms dBFS)" 'level_is "$rms" above -40'
quit_by_menu
check "Fin ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
finish
