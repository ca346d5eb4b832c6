#!/bin/sh
# Every message reaches the destination, in order: twenty card files of
# every shape, played one after the other by one run of the program, each
# after two seconds of idling, into a recorder that loses nothing; three
# runs. What each Lecture sends comes from the program's own card-line
# reader (tests/midi/card_messages). On jackd; with SERVER=pipewire on a
# private PipeWire at quantum 64 instead, RUNS times.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"
expect="$BUILD_DIR/tests/midi/card_messages"

start_desktop
if [ "${SERVER:-jackd}" = pipewire ]; then
  start_pipewire
  pw_quantum 64
  # The recorder and the program too.
  export LD_LIBRARY_PATH="$pw_jack_lib"
else
  start_jack 64 sync
fi
in_tune_folder ""

# The shapes: one character, commas, CR LF, several lines, empty lines, a
# quoted comma, a final Ctrl-Z, a line of forty, bytes above 127, control
# codes, spaces, digits, nothing but commas, nothing but line ends, quotes,
# a lone CR, a trailing comma, a line longer than a row, capitals, NUL and
# 0x80 (both note 0).
shape() {
  case $1 in
    1) printf 'a\n' ;;
    2) printf 'ab,cd\n' ;;
    3) printf 'abc\r\n' ;;
    4) printf 'ab\ncd\n' ;;
    5) printf 'ab\n\ncd\n' ;;
    6) printf '"a,b",c\n' ;;
    7) printf 'abc\n\032' ;;
    8) printf 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN\n' ;;
    9) printf '\351\340\n' ;;
    10) printf '\001\011\177\n' ;;
    11) printf 'a b c\n' ;;
    12) printf '0123\n' ;;
    13) printf ',,,\n' ;;
    14) printf '\n\n' ;;
    15) printf '"quoted"\n' ;;
    16) printf 'a\rb\n' ;;
    17) printf 'ab,\n' ;;
    18) printf 'the quick brown fox jumps over it\n' ;;
    19) printf 'ABC\n' ;;
    20) printf '\000\200\n' ;;
  esac
}

for run in $(seq "${RUNS:-3}"); do
  echo "--- run $run"
  start_recorder recorder "$work/run$run.txt"
  export TONEBELL_OUTPUT=jack:recorder:input
  start_program
  unset TONEBELL_OUTPUT
  : >"$work/expected$run.txt"
  for n in $(seq 20); do
    shape "$n" >tonebell.txt
    "$expect" tonebell.txt >"$work/file.txt"
    cat "$work/file.txt" >>"$work/expected$run.txt"
    want=$(wc -l <"$work/expected$run.txt")
    sleep 2
    xdotool key alt+g
    sleep 0.3
    xdotool key l
    # A note is 165 ms: the recorder has the file's messages before Esc
    # ends the final wait, or the test stops waiting.
    for _ in $(seq $(($(wc -l <"$work/file.txt") + 100))); do
      [ "$(recorded "$work/run$run.txt" | wc -l)" -ge "$want" ] && break
      sleep 0.1
    done
    xdotool key Escape
  done
  quit_by_menu
  check "run $run: Fin ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
  stop_recorder "$recorder_pid" || true
  # The close's All Notes Off comes last.
  echo "b0 7b 00" >>"$work/expected$run.txt"
  check "run $run: all $(wc -l <"$work/expected$run.txt") messages arrived, in order" \
    'recorded "$work/run$run.txt" | cmp -s - "$work/expected$run.txt"'
  recorded "$work/run$run.txt" | diff "$work/expected$run.txt" - | head -n 10 || true
done
finish
