#!/bin/sh
# The real program when its screen goes away or its session ends: a killed X
# server ends it at once with one line of its own (not Xlib's) and status 1;
# SIGTERM ends it with status 0. Neither hangs.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
cd "$work"
# Without a sound server the program says once that it plays silently.
said() { grep -v "^tonebell: no MIDI destination and no audio server: playing silently$" "$work/tonebell.log" || true; }

start_desktop
start_program
kill -9 "$xvfb_pid"
wait_exit
check "a killed X server ends the program with status 1 (status $status, after $took)" '[ "$status" = 1 ]'
check "it says so in one line of its own" \
  '[ "$(said | wc -l)" = 1 ] && said | grep -q "connection to the display was lost"'

start_desktop
start_program
kill -TERM "$program"
wait_exit
check "SIGTERM ends the program with status 0 (status $status, after $took)" '[ "$status" = 0 ]'
check "quietly" '[ -z "$(said)" ]'
finish
