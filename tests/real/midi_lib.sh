# What the MIDI tests of the real program share, on top of lib.sh: the
# program in a folder of its own, what the null sink's monitor carries,
# and Lecture played to its end.
#
#   in_tune_folder TEXT        a folder whose tonebell.txt holds TEXT (and a line end)
#   start_sink_recording NAME  parec of the null sink's monitor into $work/NAME.raw
#   sink_rms NAME              stops it; the RMS level in dBFS ("-inf": silence)
#   lecture SECONDS            Général, Lecture; after SECONDS, Esc ends the final wait
#   eventually CONDITION       evaluates CONDITION until it holds, for 10 s at most
#   messages FILE              a recording's messages on one line, each ended by ";"
#   link_port PORT FILE        jack_connect Tonebell:Tonebell PORT, then waits until the
#                              recording FILE has the link's All Notes Off (10 s at most):
#                              from then on the program knows of the link
#   quit_by_menu               Général, Fin; sets status (wait_exit)
#   quit_quietly               the same, checked: status 0, the time it took, nothing printed
#   play_into DEST FILE N      the program started with TONEBELL_OUTPUT=DEST, a Lecture,
#                              until the recording FILE has N note-ons (10 s at most)
#   signal_during_note SIGNAL DEST FILE   play_into, then SIGNAL: checks status 0 and
#                              that the last messages are the note-off and All Notes Off
#   stopped_lecture PID SECONDS FILE   a Lecture with the process PID stopped
#                              (SIGSTOP) for SECONDS 2 s into it; then Fin, and the notes of
#                              the recording FILE (recorder_pid's) in $work/notes.txt
#                              (note_times), their gaps and lengths printed; sets
#                              after_gap and after_length, those of the note after the
#                              longest gap, the one after the resume, and longest, the
#                              longest note's length
#   frozen_x_lecture FILE      in the program started in a folder of 250 notes, a Lecture
#                              with Xvfb stopped for 20 s 2 s into it, checked: the program
#                              was held up, no note lasted over 265 ms, the note after the
#                              resume 165 ms +- 1 (or within the other notes' spread), none
#                              lost
#   note_times FILE            a recording's note-ons, one a line, "KEY GAP LENGTH": in ms
#                              by its frames (or by the microseconds of a recording
#                              without a rate, tests/vm/alsa_recorder's), the time since
#                              the note-on before (0 for the first) and until its
#                              note-off (-1: none came)

. "$(dirname "$0")/lib.sh"

in_tune_folder() {
  mkdir -p "$work/tune"
  printf '%s\n' "$1" >"$work/tune/tonebell.txt"
  cd "$work/tune"
}

start_sink_recording() {
  parec -d tonebell_null.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=10 \
    >"$work/$1.raw" 2>/dev/null &
  sink_pid=$!
  track $sink_pid
  # The monitor delivers only after a moment.
  wait_for test -s "$work/$1.raw"
}

sink_rms() {
  stop_pid "$sink_pid"
  untrack "$sink_pid"
  sox -t raw -r 48000 -e signed -b 16 -c 2 "$work/$1.raw" -n stats 2>&1 |
    sed -n 's/^RMS lev dB *\([-0-9.inf]*\).*/\1/p'
}

# A level against a bound in dBFS: above -40 "above", below -70 "below".
level_is() { awk -v level="$1" -v bound="$3" -v way="$2" 'BEGIN {
  if (level == "-inf") level = -1000
  exit !(way == "above" ? level + 0 > bound : level + 0 < bound) }'; }

eventually() {
  for _ in $(seq 100); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

messages() { recorded "$1" | tr '\n' ';'; }

link_port() {
  _lp_before=$(recorded "$2" | grep -c '^b0 7b 00$' || true)
  jack_connect Tonebell:Tonebell "$1" || return 1
  eventually "[ \"\$(recorded '$2' | grep -c '^b0 7b 00\$')\" -gt $_lp_before ]"
}

lecture() {
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  sleep "$1"
  xdotool key Escape
  sleep 0.3
}

quit_by_menu() {
  xdotool key alt+g
  sleep 0.3
  xdotool key f
  wait_exit
}

quit_quietly() {
  clock_cs
  _qq_start=$_now
  quit_by_menu
  check "Fin ends the program with status 0 (status $status, after $(since "$_qq_start"))" '[ "$status" = 0 ]'
  check "it printed nothing" '[ ! -s "$work/tonebell.log" ]'
}

play_into() {
  export TONEBELL_OUTPUT="$1"
  start_program || { cat "$work/tonebell.log"; unset TONEBELL_OUTPUT; return 1; }
  unset TONEBELL_OUTPUT
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  eventually "[ \"\$(recorded '$2' | grep -c '^90 ')\" -ge $3 ]" || true
}

# The recorder of FILE is stopped afterwards (recorder_pid).
signal_during_note() {
  play_into "$2" "$3" 3 || exit 1
  kill -"$1" "$program"
  wait_exit
  check "SIG$1 ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
  stop_recorder "$recorder_pid" || true
  _last_on=$(recorded "$3" | grep "^90 " | tail -n 1 | cut -d' ' -f2)
  check "SIG$1: the last messages are the note-off of note $_last_on and All Notes Off" \
    "[ \"\$(recorded '$3' | tail -n 2 | tr '\n' ';')\" = '80 $_last_on 00;b0 7b 00;' ]"
}

note_times() {
  awk 'BEGIN { rate = 1000000 }
    /^# rate/ { rate = $3; next }
    /^#/ { next }
    { note = substr($2, 2) " " $3 }
    $2 ~ /^9/ && $4 != "00" { n++; key[n] = $3; at[n] = $1; sounding[note] = n; next }
    ($2 ~ /^8/ || $2 ~ /^9/) && (note in sounding) { length_of[sounding[note]] = $1 - at[sounding[note]]; delete sounding[note] }
    END {
      for (i = 1; i <= n; i++)
        printf "%s %.1f %.1f\n", key[i], (i > 1 ? (at[i] - at[i - 1]) * 1000 / rate : 0),
          ((i in length_of) ? length_of[i] * 1000 / rate : -1)
    }' "$1"
}

stopped_lecture() {
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  sleep 2
  kill -STOP "$1"
  sleep "$2"
  kill -CONT "$1"
  wait_for tune_over
  xdotool key Escape
  quit_quietly
  stop_recorder "$recorder_pid" || true
  note_times "$3" >"$work/notes.txt"
  echo "  the note-ons' gaps in ms: $(awk '{ printf "%.0f ", $2 }' "$work/notes.txt")"
  echo "  their lengths in ms: $(awk '{ printf "%.1f ", $3 }' "$work/notes.txt")"
  # The note after the resume is the one after the longest gap.
  _sl_after=$(sort -k2,2n "$work/notes.txt" | tail -n 1)
  after_gap=$(echo "$_sl_after" | cut -d' ' -f2)
  after_length=$(echo "$_sl_after" | cut -d' ' -f3)
  longest=$(sort -k3,3n "$work/notes.txt" | tail -n 1 | cut -d' ' -f3)
}

frozen_x_lecture() {
  step "the X server stopped for 20 s during a tune"
  stopped_lecture "$xvfb_pid" 20 "$1"
  _fx_gap=$after_gap
  _fx_length=$after_length
  _fx_longest=$longest
  check "the frozen server held the program up between two notes: a gap of $_fx_gap ms" \
    'awk -v gap="$_fx_gap" "BEGIN { exit !(gap > 1000) }"'
  check "every note ended, none later than 265 ms after its note-on (the longest: $_fx_longest ms)" \
    '! awk "\$3 < 0 || \$3 + 0 > 265.05 { bad = 1 } END { exit !bad }" "$work/notes.txt"'
  # 165 ms +- 1, or within the other notes' own spread where the clock itself wanders (an
  # emulated machine's): the fault this guards against is a note 100 ms short.
  _fx_spread=$(awk -v gap="$_fx_gap" '$2 != gap && $3 > 0 && $3 < 200 {
      if (lo == "" || $3 < lo) lo = $3; if ($3 > hi) hi = $3 }
    END { printf "%.1f %.1f", (lo < 164 ? lo : 164), (hi > 166 ? hi : 166) }' "$work/notes.txt")
  check "the note after the resume lasts 165 ms +- 1, or as the others do ($_fx_length ms; they: $_fx_spread)" \
    'awk -v ms="$_fx_length" -v spread="$_fx_spread" "BEGIN { split(spread, r, \" \"); exit !(ms >= r[1] && ms <= r[2]) }"'
  check "all $(wc -l <"$work/notes.txt") notes of the tune were recorded" '[ "$(wc -l <"$work/notes.txt")" = 250 ]'
}
