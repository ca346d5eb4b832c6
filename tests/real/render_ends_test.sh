#!/bin/sh
# How a render ends short of its file: a tune too long for a WAV is refused
# before anything is written, the old file kept; the bound on each run only
# checks that nothing hangs, and the time it took is printed.
set -eu
tonebell=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
cd "$work"

step "a card of a million notes to a WAV file that exists"
awk 'BEGIN { line = sprintf("%1000s", ""); gsub(/ /, "a", line); for (i = 0; i < 1000; i++) print line }' >million.txt
mkdir out
printf 'old\n' >out/tune.wav
"$tonebell" --render=out/tune.wav --card=million.txt >error.out 2>&1 &
render=$!
track "$render"
await_end "$render" 10
check "refused with status 3, no hang ($took)" '[ "$status" = 3 ]'
check "one line says why: $(cat error.out)" \
  '[ "$(wc -l <error.out)" = 1 ] && grep -q "the tune is longer than a WAV file holds (at most 6:45:43.886)" error.out'
check "the old file kept, nothing else in its folder ($(ls -A out))" \
  '[ "$(cat out/tune.wav)" = old ] && [ "$(ls -A out)" = tune.wav ]'

step "the same card to a MIDI file"
"$tonebell" --render=out/tune.mid --card=million.txt >error.out 2>&1 &
render=$!
track "$render"
await_end "$render" 60
check "written, status 0 ($took)" '[ "$status" = 0 ] && [ -s out/tune.mid ]'

finish
