#!/bin/sh
# The real program when its screen goes away or its session ends: a killed X
# server ends it at once with one line of its own (not Xlib's) and status 1;
# SIGTERM ends it with status 0. Neither hangs.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
cd "$work"

start_desktop
start_program
kill -9 "$xvfb_pid"
wait_exit
check "a killed X server ends the program with status 1 (status $status, after $took)" '[ "$status" = 1 ]'
check "it says so in one line of its own" \
  '[ "$(wc -l <"$work/tonebell.log")" = 1 ] && grep -q "connection to the display was lost" "$work/tonebell.log"'

start_desktop
start_program
kill -TERM "$program"
wait_exit
check "SIGTERM ends the program with status 0 (status $status, after $took)" '[ "$status" = 0 ]'
check "quietly" '[ ! -s "$work/tonebell.log" ]'
finish
