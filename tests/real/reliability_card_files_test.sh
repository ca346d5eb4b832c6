#!/bin/sh
# Bad card files played by the real program on Xvfb with openbox, its notes
# caught by a JACK MIDI monitor: binary noise, a missing final line end, a
# very long line, a quoted line of 255 characters ended by two quotes and a
# comma, a file that grows or shrinks while it plays and a 1 GB file. None
# of them crashes, hangs or spins it; each ends as promised.
set -eu
tonebell=$1
. "$(dirname "$0")/reliability_lib.sh"
start_x
start_jack_monitor

# A held mouse button makes every card line play its first character only,
# and ends the final wait at once.
hold_button() { xdotool mousemove --window "$window" 200 200 mousedown 1; }
release_button() { xdotool mouseup 1; }

# Each case starts the program afresh on its own card file in folder $1,
# once the program of the case before has gone, and what it sent is left out.
fresh() {
  [ -z "${program_pid:-}" ] || stop_program
  midi_mark
  run_program "$1"
}

step "binary noise, ended by a line end"
noise="$work/noise"
mkdir "$noise"
LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 3000; i++) printf "%c", int(rand() * 256) }' >"$noise/tonebell.txt"
printf '\n' >>"$noise/tonebell.txt"
fresh "$noise"
hold_button
xdotool key alt+g l
# A card line holds at most 255 characters: 3001 bytes make at least 12.
check "binary noise plays to its end" "wait_midi 12 '^c0 0e' && wait_midi_quiet"
check "at least 12 card lines ($(card_lines_seen))" '[ "$(card_lines_seen)" -ge 12 ]'
release_button
check "the program is still there, not spinning" 'running "$program_pid" && not_spinning'
quit_by_menu
check "binary noise: quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'

step "a missing final line end"
cut_short="$work/cut_short"
mkdir "$cut_short"
printf 'ab\ncd' >"$cut_short/tonebell.txt"
fresh "$cut_short"
xdotool key alt+g l
check "the fatal error box opens" 'wait_window "^Erreur$"'
check "the lines before the last one are played, the last is not" 'wait_for notes_are "61 62 "'
xdotool key Return
wait_end
check "missing final line end: status 62 (status $status, after $took)" '[ "$status" = 62 ]'
check "and stderr tells why" \
  'grep -Fqx "tonebell: tonebell.txt: the last line has no line end (error 62)" "$work/tonebell.log"'

step "a line of 10000 characters"
long="$work/long"
mkdir "$long"
LC_ALL=C awk 'BEGIN { for (i = 0; i < 10000; i++) printf "%c", 65 + i % 53; printf "\r\n" }' >"$long/tonebell.txt"
fresh "$long"
hold_button
xdotool key alt+g l
# Cut every 255 characters, nothing dropped: the 40 card lines begin with
# characters 0, 255, 510 ... of the line.
expected=$(awk 'BEGIN { for (i = 0; i < 10000; i += 255) printf "%x ", 65 + i % 53 }')
wait_midi 40 '^c0 0e' || true
sleep 0.5
release_button
check "40 card lines, each begun where the last one was cut" \
  '[ "$(card_lines_seen)" -eq 40 ] && [ "$(notes_seen | tr "\n" " ")" = "$expected" ]'
quit_by_menu
check "long line: quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'

step "a quoted line of 255 characters, then two quotes and a comma"
# The comma takes one quote and the ending rules the other: the card line
# ends there with its 255 characters, and «z» comes next, with nothing
# between them.
quoted="$work/quoted"
mkdir "$quoted"
{ printf '"'; printf '%0255d' 0 | tr 0 A; printf '"",z\r\n'; } >"$quoted/tonebell.txt"
fresh "$quoted"
hold_button
xdotool key alt+g l
wait_midi 2 '^c0 0e' || true
wait_midi_quiet 10 || true
release_button
check "two card lines, begun with A and z ($(card_lines_seen): $(notes_seen | tr '\n' ' '))" \
  '[ "$(card_lines_seen)" -eq 2 ] && [ "$(notes_seen | tr "\n" " ")" = "41 7a " ]'
quit_by_menu
check "quoted line: quits with status 0 (status $status)" '[ "$status" = 0 ]'

step "a file that grows while it plays"
grows="$work/grows"
mkdir "$grows"
printf 'abcdefgh\n' >"$grows/tonebell.txt"
fresh "$grows"
xdotool key alt+g l
wait_midi 1 '^90 61 7f'
printf 'xyz\n' >>"$grows/tonebell.txt"
# The end of the file is looked for once the card line before it has been
# played, so the added line is played too.
# Esc ends the final wait once the last note is over.
wait_midi 11 '^80 ' || true
check "the line added while playing is played (notes: $(notes_seen | tr '\n' ' '))" \
  'notes_are "61 62 63 64 65 66 67 68 78 79 7a "'
xdotool key Escape
quit_by_menu
check "growing file: quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'

step "a file cut short while it plays"
shrinks="$work/shrinks"
mkdir "$shrinks"
# 30 lines of 100 bytes, each begun by its own letter; the first 2048 bytes
# are read at once, the rest only as the playing gets there.
LC_ALL=C awk 'BEGIN { for (l = 0; l < 30; l++) { printf "%c", 65 + l; for (i = 1; i < 99; i++) printf "-"; printf "\n" } }' \
  >"$shrinks/tonebell.txt"
fresh "$shrinks"
hold_button
xdotool key alt+g l
wait_midi 1 '^c0 0e'
# Cut inside line 26: 25 whole lines are left, and a last one without its end.
truncate -s 2550 "$shrinks/tonebell.txt"
check "the fatal error box opens" 'wait_window "^Erreur$"'
release_button
expected=$(awk 'BEGIN { for (l = 0; l < 25; l++) printf "%x ", 65 + l }')
check "the 25 whole lines left are played, the cut one is not" 'wait_for notes_are "$expected"'
xdotool key Return
wait_end
check "shrunk file: status 62 (status $status, after $took)" '[ "$status" = 62 ]'

step "a 1 GB file, played until stopped"
huge="$work/huge"
mkdir "$huge"
truncate -s 1G "$huge/tonebell.txt"
fresh "$huge"
# The synthesizer loads its SoundFont beside the program's start, then
# registers its JACK audio ports: once they are there, memory is measured.
wait_for sh -c 'jack_lsp | grep -qx Tonebell:left' || echo "no synthesizer ports: memory measured without waiting"
rss_before=$(rss_kb "$program_pid")
xdotool key alt+g l
wait_midi 1 '^90 '
# Esc skips the rest of the card line being played and the next one begins;
# a key takes a poll for each of its messages, one poll a note.
for line in 2 3 4 5 6 7 8 9; do
  xdotool key Escape
  wait_midi "$line" '^c0 0e' || break
done
check "Esc goes on to the next card line, each time" "midi_count_reached 9 '^c0 0e'"
rss_after=$(rss_kb "$program_pid")
check "memory stays flat: ${rss_before} kB before, ${rss_after} kB while playing" \
  '[ "$rss_after" -lt $((rss_before + 20000)) ]'
# The break key asks "Stop ?"; its default answer ends the program.
xdotool key ctrl+Pause
check "the break question opens" 'wait_window "^Erreur$"'
question=$(xdotool search --name "^Erreur$" | head -n 1)
xdotool key Return
check "the fatal error box opens" 'wait_for sh -c "xdotool search --name ^Erreur$ | grep -vx $question"'
xdotool key Return
wait_end
check "1 GB file: the break ends it with status 128 (status $status, after $took)" '[ "$status" = 128 ]'

finish
