#!/bin/sh
# The tune rendered to a file against its length: a 10-minute card (3636
# notes of 165 ms, the text of bench/tune repeated) written to a WAV and to a
# MIDI file by the real program, the best of three runs each; the WAV's
# samples at full scale and its level; and FluidSynth's own command line
# rendering the program's MIDI file with the same SoundFont, gain and
# effects. Prints its rows of bench/run's table; exits 2 when a render fails.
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
# The shortest of three runs of the command "$@", in seconds.
best_of_three() {
  best=""
  for _ in 1 2 3; do
    t0=$(now)
    "$@" >"$work/render.log" 2>&1 ||
      { echo "render_ratio: $* failed:" >&2; cat "$work/render.log" >&2; exit 2; }
    t1=$(now)
    best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { t = b - a; if (best != "" && best < t) t = best; printf "%.3f", t }')
  done
  echo "$best"
}

# bench/run's columns: label, six figures, goal, result.
row() { printf '  %-38s %11s %11s %11s %11s %11s %11s   %-22s %s\n' "$@" | sed 's/ *$//'; }
head_row() { printf '%-40s %11s %11s %11s %11s %11s %11s   %-22s %s\n' "$@" | sed 's/ *$//'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3g", a / b }'; }
verdict() { if awk -v v="$1" -v n="${3:-0}" "BEGIN { exit !($2) }"; then echo met; else echo MISSED; fi; }
ours() { "$build/src/tonebell" --render="$work/$1" --card="$work/tonebell.txt"; }

wav=$(best_of_three ours tune.wav)
midi=$(best_of_three ours tune.mid)
head_row "render of $notes notes, best of 3" render tune render/tune "" "" "" goal result
wav_ratio=$(ratio "$wav" "$length")
midi_ratio=$(ratio "$midi" "$length")
# A 60 s tune well under 5 s: a twentieth of its length at most.
row "to WAV (built-in synthesizer)" "$wav s" "$length s" "$wav_ratio" "" "" "" "< 0.05" "$(verdict "$wav_ratio" 'v < 0.05')"
row "to MIDI" "$midi s" "$length s" "$midi_ratio" "" "" "" "< 0.01" "$(verdict "$midi_ratio" 'v < 0.01')"
"$build/bench/render/wav_level" "$work/tune.wav" >"$work/level" || exit 2
level() { awk -v k="$1" '$1 == k { print $2 }' "$work/level"; }
full=$(level full_scale)
row "  WAV: samples at full scale" "$full" "" "" "" "" "" "0" "$(verdict "$full" 'v == 0')"
row "  WAV: peak, RMS level" "$(level peak_db) dB" "$(level rms_db) dB"

# FluidSynth's command line, fed the program's MIDI file: the SoundFont the
# program finds, its full-volume gain, the reverb and no chorus, 44.1 kHz.
set -- $("$build/bench/render/synth_font") || exit 2
font=$1 gain=$2
fluid() { fluidsynth -ni -q -C 0 -R 1 -g "$gain" -r 44100 -F "$work/fluid.wav" "$font" "$work/tune.mid"; }
fluid_time=$(best_of_three fluid)
fluid_ratio=$(ratio "$wav" "$fluid_time")
head_row "render to WAV, best of 3" ours fluidsynth ours/it "" "" "" goal result
row "the same MIDI file and SoundFont" "$wav s" "$fluid_time s" "$fluid_ratio" "" "" "" "ours <= it" \
  "$(verdict "$wav" 'v <= n' "$fluid_time")"
