#!/bin/sh
# The tune rendered to a file against its length: a 10-minute card (3636
# notes of 165 ms, the text of bench/tune repeated) written to a WAV and to a
# MIDI file by the real program, the best of three runs each. Prints its
# rows of bench/run's table; exits 2 when a render fails.
#   bench/render/render_ratio.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: bench/render/render_ratio.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tonebell-render-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
lines=36
width=101  # no commas or quotes, so every character is a note
notes=$((lines * width))
length=$(awk -v n="$notes" 'BEGIN { printf "%.2f", n * 0.165 }')

tr -d '\r\n' <"$here/../tune/tonebell.txt" | awk -v lines="$lines" -v width="$width" '
  { text = $0 }
  END {
    at = 0
    for (l = 0; l < lines; l++) {
      line = ""
      for (c = 0; c < width; c++) { line = line substr(text, at + 1, 1); at = (at + 1) % length(text) }
      print line
    }
  }' >"$work/tonebell.txt"

now() { date +%s.%N; }
# The shortest of three renders to $1, in seconds.
best_of_three() {
  best=""
  for _ in 1 2 3; do
    t0=$(now)
    "$build/src/tonebell" --render="$work/$1" --card="$work/tonebell.txt" >"$work/render.log" 2>&1 ||
      { echo "render_ratio: rendering $1 failed:" >&2; cat "$work/render.log" >&2; exit 2; }
    t1=$(now)
    best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { t = b - a; if (best != "" && best < t) t = best; printf "%.3f", t }')
  done
  echo "$best"
}

# bench/run's columns: label, five figures, goal, result.
row() { printf '  %-38s %11s %11s %11s %11s %11s   %-20s %s\n' "$@" | sed 's/ *$//'; }
head_row() { printf '%-40s %11s %11s %11s %11s %11s   %-20s %s\n' "$@" | sed 's/ *$//'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3g", a / b }'; }
verdict() { if awk -v v="$1" "BEGIN { exit !($2) }"; then echo met; else echo MISSED; fi; }

wav=$(best_of_three tune.wav)
midi=$(best_of_three tune.mid)
head_row "render of $notes notes, best of 3" render tune render/tune "" "" goal result
wav_ratio=$(ratio "$wav" "$length")
midi_ratio=$(ratio "$midi" "$length")
# A 60 s tune well under 5 s: a twentieth of its length at most.
row "to WAV (built-in synthesizer)" "$wav s" "$length s" "$wav_ratio" "" "" "< 0.05" "$(verdict "$wav_ratio" 'v < 0.05')"
row "to MIDI" "$midi s" "$length s" "$midi_ratio" "" "" "< 0.01" "$(verdict "$midi_ratio" 'v < 0.01')"
