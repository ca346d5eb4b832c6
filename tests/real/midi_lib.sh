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
#   quit_by_menu               Général, Fin; sets status (wait_exit)
#   quit_quietly               the same, checked: status 0, the time it took, nothing printed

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
