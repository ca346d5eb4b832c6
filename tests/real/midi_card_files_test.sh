#!/bin/sh
# Every message reaches the destination, in order: the twenty card files
# of every shape (card_files_lib.sh), played one after the other by one
# run of the program, each after two seconds of idling, into a recorder
# that loses nothing; three runs. What each Lecture sends comes from the
# program's own card-line reader (tests/midi/card_messages), behind the
# All Notes Off that a new link gets first. On jackd;
# with SERVER=pipewire on a private PipeWire at quantum 64 instead, RUNS
# times.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"
. "$(dirname "$0")/card_files_lib.sh"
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
LINK_FIRST=yes

for run in $(seq "${RUNS:-3}"); do
  step "run $run"
  start_recorder recorder "$work/run$run.txt"
  export TONEBELL_OUTPUT=jack:recorder:input
  start_program
  unset TONEBELL_OUTPUT
  card_files_run "run $run" "$work/run$run.txt" "$work/expected$run.txt" "$expect"
done
finish
