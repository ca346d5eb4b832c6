#!/bin/sh
# A stopped JACK server (SIGSTOP) keeps no end waiting past its bound. A
# destination named on it is not found: status 2 within the 10 s its wait
# may take, the program's end included. With the server stopped before the
# start, the JACK client's open waits for good: SIGTERM still ends the
# program with status 0, at once; the times are printed, the bounds only
# tell a hang.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 64
start_recorder recorder "$work/recording.txt"
in_tune_folder "abc"
kill -STOP "$jack_pid"

step "a named destination on the stopped server"
"$tonebell" --output=jack:recorder:input >"$work/tonebell.log" 2>&1 &
program=$!
track $program
await_end $program 10
check "status 2 within 10 s (status $status, after $took)" '[ "$status" = 2 ]'
check "it says the server does not answer" \
  'head -n 1 "$work/tonebell.log" | grep -qx "tonebell: the JACK server does not answer"'
untrack $program

step "SIGTERM while the JACK client's open waits"
start_program
kill -TERM "$program"
wait_exit
check "status 0 (status $status, after $took)" '[ "$status" = 0 ]'
kill -CONT "$jack_pid"
finish
