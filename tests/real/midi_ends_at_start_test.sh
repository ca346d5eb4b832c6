#!/bin/sh
# An end at any moment is the orderly one. SIGTERM at moments spread over
# the start-up with a named JACK destination (before the window, while it
# opens, once it is up) ends the program with status 0, its JACK client
# gone and no note left on. An end while jackd is stopped (SIGSTOP), with a
# worker held inside the server's library, ends with its status and no
# crash; the times are printed, the bound only tells a hang.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 64
in_tune_folder "abcdefghijklmnopqrstuvwxyz"
start_recorder recorder "$work/start.txt"

step "SIGTERM during the start-up"
ended=0
run=0
while [ $run -lt 20 ]; do
  # 0 to 380 ms after the program catches it, 20 ms apart.
  delay=$(printf '0.%03d' $((run * 20)))
  "$tonebell" --output=jack:recorder:input >"$work/start-$run.log" 2>&1 &
  program=$!
  track $program
  # Read as often as a process can be started, so that 0 is the moment itself.
  until catches_term $program || ! alive $program; do :; done
  sleep "$delay"
  kill -TERM "$program"
  wait_exit
  untrack $program
  if [ "$status" = 0 ]; then ended=$((ended + 1)); else echo "after $delay s: status $status" >&2; cat "$work/start-$run.log" >&2; fi
  run=$((run + 1))
done
check "SIGTERM at 20 moments of the start-up: status 0 in $ended of 20" '[ $ended = 20 ]'
check "no Tonebell client is left on the server" '! jack_lsp | grep -q "^Tonebell"'
check "no note-on reached the recorder without its note-off" \
  '[ "$(recorded "$work/start.txt" | grep -c "^90 ")" = "$(recorded "$work/start.txt" | grep -c "^80 ")" ]'
stop_recorder "$recorder_pid" || true

step "an end while jackd is stopped"
start_recorder recorder "$work/stalled.txt"
fast=0
for run in 1 2 3 4 5 6 7 8 9 10; do
  play_into jack:recorder:input "$work/stalled.txt" 1 || exit 1
  kill -STOP "$jack_pid"
  kill -TERM "$program"
  await_end "$program" 10
  kill -CONT "$jack_pid"
  echo "run $run: ended in $took, status $status"
  if [ "$status" = 0 ]; then fast=$((fast + 1)); else cat "$work/tonebell.log" >&2; fi
done
check "SIGTERM with jackd stopped: status 0 in $fast of 10" '[ $fast = 10 ]'
stop_recorder "$recorder_pid" || true
finish
