#!/bin/sh
# SIGTERM at every moment of start-up, with a named ALSA destination: an
# orderly end with status 0 each time, and nothing left sounding at the
# destination (a note sent is followed by its note-off and All Notes Off).
# Twenty runs, the signal a little later in each, from the moment the
# program catches it, before the port exists, to after the window has shown.
set -eu
tonebell=$1
. "$(dirname "$0")/alsa_lib.sh"

start_desktop
in_tune_folder "abcdefghijklmnopqrstuvwxyz"
start_alsa_recorder recorder "$work/recorder.txt"
ended=0
for run in $(seq 20); do
  "$tonebell" --output=alsa:recorder >"$work/tonebell.log" 2>&1 &
  program=$!
  track $program
  # From the moment it catches the signal: before, the loader's work.
  until catches_term $program || ! alive $program; do :; done
  sleep "$(awk -v n="$run" 'BEGIN { printf "%.2f", (n - 1) * 0.1 }')"
  kill -TERM "$program"
  wait_exit
  echo "run $run: status $status"
  [ "$status" = 0 ] && ended=$((ended + 1))
done
check "SIGTERM during start-up: status 0 in $ended of 20" '[ "$ended" = 20 ]'
stop_recorder "$recorder_pid" || true
check "no note left sounding" \
  '! recorded "$work/recorder.txt" | grep -q "^90 " || [ "$(recorded "$work/recorder.txt" | tail -n 1)" = "b0 7b 00" ]'
finish
