#!/bin/sh
# A late sending thread costs no note: the program pinned to one core
# beside eight busy loops plays 100 notes into a recorder, on jackd and on
# PipeWire alike, and every note-on and note-off arrives. Three Lectures on
# each. The bounds only tell a hang.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"

start_desktop
printf 'abcdefghij%.0s' $(seq 10) >"$work/tune.txt"
in_tune_folder ""
printf '\n' >>"$work/tune.txt"
cp "$work/tune.txt" tonebell.txt
core=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
busy=""
for _ in 1 2 3 4 5 6 7 8; do
  taskset -c "$core" sh -c 'while :; do :; done' &
  busy="$busy $!"
  track $!
done

# Three Lectures into the recorder NAME on the server of $1, each counted.
lectures_counted() {
  for run in 1 2 3; do
    step "$1 half: Lecture $run into a recorder"
    : >"$work/$2.txt"
    start_recorder_on "$1" "$2" "$work/$2.txt"
    jack_connect Tonebell:Tonebell "$2:input"
    xdotool key alt+g
    sleep 0.3
    xdotool key l
    wait_for tune_over
    xdotool key Escape
    sleep 1
    stop_recorder "$recorder_pid" || true
    ons=$(grep -c ' 9[0-9a-f] .. 7f$' "$work/$2.txt" || true)
    offs=$(grep -c ' 8[0-9a-f] .. 00$' "$work/$2.txt" || true)
    check "$1, pinned beside 8 busy loops, Lecture $run: 100 note-ons and 100 note-offs ($ons, $offs)" \
      '[ "$ons" = 100 ] && [ "$offs" = 100 ]'
  done
}
start_recorder_on() {
  if [ "$1" = PipeWire ]; then start_pw_recorder "$2" "$3"; else start_recorder "$2" "$3"; fi
}
pinned_program() {
  step "$1 half: starting the program pinned beside the busy loops"
  taskset -c "$core" "$tonebell" >"$work/tonebell.log" 2>&1 &
  program=$!
  track $program
  wait_alive $program xdotool search --name "Vexalune : Tonebell 1"
  main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
  wait_for focus "$main"
  step "$1 half: waiting for the port Tonebell:Tonebell"
  wait_for sh -c 'jack_lsp | grep -qx Tonebell:Tonebell'
}

step "jackd half: starting jackd"
start_jack 1024
pinned_program jackd
lectures_counted jackd jd
step "jackd half: Fin"
quit_by_menu
check "jackd: Fin ends with status 0 (status $status)" '[ "$status" = 0 ]'
stop_jack

step "PipeWire half: starting PipeWire at the quantum 1024"
start_pipewire
pw_quantum 1024
export LD_LIBRARY_PATH="$pw_jack_lib"
pinned_program PipeWire
lectures_counted PipeWire pw
step "PipeWire half: Fin"
quit_by_menu
check "PipeWire: Fin ends with status 0 (status $status)" '[ "$status" = 0 ]'
finish
