#!/bin/sh
# The musician's options live: the twenty card files (card_files_lib.sh)
# played with program 1 on channel 10, notes of 100 ms two octaves down
# (given by their variables, as a session's profile would give them) into
# the lossless recorder on jackd. Every message is the one of the MIDI file
# that --render makes of the same card with the same options, given as
# options, in order, behind the All Notes Off that a new link gets first;
# in a Lecture each note-on comes 100 ms (4,800 frames)
# after the one before, and each note lasts 100 ms. Then --program=none
# with notes of 400 ms, longer than the 265 ms after which an output would
# end a note held up: no program change, each note ends at its note-off.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/card_files_lib.sh"
dump="$BUILD_DIR/tests/render/smf_dump"
options="--program=1 --channel=10 --note-length=100 --transpose=-24"

# The messages of the render of card FILE with the options, as the
# recorder writes them: "c9 00".
rendered() {
  # shellcheck disable=SC2086
  "$tonebell" --render="$work/card.mid" --card="$1" $options
  "$dump" "$work/card.mid" | cut -d' ' -f2- | tr 'A-F' 'a-f'
}
# The gaps between the note-ons of a Lecture, and the notes' lengths, in
# frames, each with how many had it: "4800 x213".
tally() {
  awk -v which="$2" '/^#/ { next }
    $2 ~ /^9/ && $4 != "00" { if (n++ && $1 - on < rate_gap) gaps[$1 - on]++; on = $1; key = $3; next }
    $2 ~ /^8/ && $3 == key { lengths[$1 - on]++ }
    END { if (which == "gaps") for (g in gaps) print g, "x" gaps[g]; else for (l in lengths) print l, "x" lengths[l] }' \
    rate_gap=48000 "$1" | sort -n | tr '\n' ' '
}
# Whether the median of a tally is $2 within 0.5 % (the dummy server's
# frames run a little off the system's clock), and every value within
# 10 ms of it (the program's thread woken late on a busy machine).
all_near() {
  echo "$1" | awk -v want="$2" '{ for (i = 1; i < NF; i += 2) { count[$i] = substr($(i + 1), 2); n += count[$i]
      if ($i < want - 480 || $i > want + 480) bad = 1; value[++values] = $i } }
    END { for (i = 1; i <= values && seen * 2 < n; i++) { seen += count[value[i]]; median = value[i] }
      exit bad || !n || median < want * 0.995 || median > want * 1.005 }'
}

start_desktop
start_jack 64 sync
in_tune_folder ""
LINK_FIRST=yes

step "the twenty card files, program 1 on channel 10, 100 ms, two octaves down"
start_recorder recorder "$work/chosen.txt"
check "the server runs at 48 kHz, as the frames are counted ($(sed -n 's/^# rate \([0-9]*\).*/\1/p' "$work/chosen.txt"))" \
  'grep -q "^# rate 48000 " "$work/chosen.txt"'
export TONEBELL_OUTPUT=jack:recorder:input TONEBELL_PROGRAM=1 TONEBELL_CHANNEL=10 TONEBELL_NOTE_LENGTH=100 \
  TONEBELL_TRANSPOSE=-24
start_program
unset TONEBELL_OUTPUT TONEBELL_PROGRAM TONEBELL_CHANNEL TONEBELL_NOTE_LENGTH TONEBELL_TRANSPOSE
card_files_closing="b9 7b 00" card_files_run "the options" "$work/chosen.txt" "$work/expected.txt" rendered
# The link, made before any note, gets its All Notes Off on channel 1.
check "program 0 on channel 10, and no message on another channel but the link's first" \
  'grep -qx "c9 00" "$work/expected.txt" && ! recorded "$work/chosen.txt" | tail -n +2 | grep -qv "^[89bc]9 "'
check "each note 24 semitones lower, folded back by octaves (\"a\" 97 is 49, NUL 0 is 0)" \
  'grep -qx "99 31 7f" "$work/expected.txt" && grep -qx "99 00 7f" "$work/expected.txt"'
gaps=$(tally "$work/chosen.txt" gaps)
lengths=$(tally "$work/chosen.txt" lengths)
check "every gap 100 ms, in frames: $gaps" 'all_near "$gaps" 4800'
check "every note 100 ms long, in frames: $lengths" 'all_near "$lengths" 4800'

step "no program change, notes of 400 ms"
in_tune_folder "abcd"
start_recorder own "$work/own.txt"
export TONEBELL_OUTPUT=jack:own:input TONEBELL_PROGRAM=none TONEBELL_NOTE_LENGTH=400
start_program
unset TONEBELL_OUTPUT TONEBELL_PROGRAM TONEBELL_NOTE_LENGTH
lecture 3
quit_quietly
stop_recorder "$recorder_pid" || true
"$tonebell" --render="$work/own.mid" --program=none --note-length=400
check "the link's All Notes Off, the render's file, then All Notes Off: $(messages "$work/own.txt")" \
  '[ "$(messages "$work/own.txt")" = "b0 7b 00;$("$dump" "$work/own.mid" | cut -d" " -f2- | tr "A-F\n" "a-f;")b0 7b 00;" ]'
check "no program change in either" '! recorded "$work/own.txt" | grep -q "^c" && ! "$dump" "$work/own.mid" | grep -q " C"'
gaps=$(tally "$work/own.txt" gaps)
lengths=$(tally "$work/own.txt" lengths)
check "every note 400 ms long, ended by its own note-off, in frames: $lengths" 'all_near "$lengths" 19200'
check "... and 400 ms apart: $gaps" 'all_near "$gaps" 19200'
finish
