#!/bin/sh
# The program stopped (SIGSTOP) for 5 s in the middle of a tune, then
# continued: the note after the stop lasts its whole 165 ms, timed from the
# moment the program runs again, not from before it. Measured in the frames
# of a lossless recording on a JACK dummy server, whose period (1024
# frames) gives the program a lead of 23 ms. The bounds only tell a hang;
# the times are printed.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 1024
start_recorder recorder "$work/recorded.txt"
# 60 notes, 10 s of tune: 2 s before the stop, 5 s after it.
in_tune_folder "$(printf 'abcdefghij%.0s' $(seq 6))"
export TONEBELL_OUTPUT=jack:recorder:input
start_program
unset TONEBELL_OUTPUT

step "the program stopped for 5 s during a tune"
stopped_lecture "$program" 5 "$work/recorded.txt"
gap=$after_gap
length=$after_length
check "the program was stopped between two notes: a gap of $gap ms" \
  'awk -v gap="$gap" "BEGIN { exit !(gap > 4000) }"'
check "the note after the stop lasts 165 ms +- 1 ($length ms)" \
  'awk -v ms="$length" "BEGIN { exit !(ms >= 164 && ms <= 166) }"'
check "all $(wc -l <"$work/notes.txt") notes of the tune were recorded" '[ "$(wc -l <"$work/notes.txt")" = 60 ]'
finish
