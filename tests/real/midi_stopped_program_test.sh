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
xdotool key alt+g
sleep 0.3
xdotool key l
sleep 2
kill -STOP "$program"
sleep 5
kill -CONT "$program"
wait_for tune_over
xdotool key Escape
quit_quietly
stop_recorder "$recorder_pid" || true

# The note after the stop is the one after the longest gap.
note_times "$work/recorded.txt" >"$work/notes.txt"
echo "  the note-ons' gaps in ms: $(awk '{ printf "%.0f ", $2 }' "$work/notes.txt")"
echo "  their lengths in ms: $(awk '{ printf "%.1f ", $3 }' "$work/notes.txt")"
after=$(sort -k2,2n "$work/notes.txt" | tail -n 1)
gap=$(echo "$after" | cut -d' ' -f2)
length=$(echo "$after" | cut -d' ' -f3)
check "the program was stopped between two notes: a gap of $gap ms" \
  'awk -v gap="$gap" "BEGIN { exit !(gap > 4000) }"'
check "the note after the stop lasts 165 ms +- 1 ($length ms)" \
  'awk -v ms="$length" "BEGIN { exit !(ms >= 164 && ms <= 166) }"'
check "all $(wc -l <"$work/notes.txt") notes of the tune were recorded" '[ "$(wc -l <"$work/notes.txt")" = 60 ]'
finish
