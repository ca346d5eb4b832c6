#!/bin/sh
# Every message reaches an ALSA sequencer destination, in order, in the
# virtual machine: the twenty card files of tests/real/card_files_lib.sh,
# played one after the other by one run of the program, each after two
# seconds of idling, into our recorder that loses nothing; RUNS times (1).
# What each Lecture sends is what the program's own --render MIDI file of
# that card file holds, byte for byte.
set -eu
tonebell=$1
. "$(dirname "$0")/alsa_lib.sh"
. "$(dirname "$0")/../real/card_files_lib.sh"
dump="$BUILD_DIR/tests/render/smf_dump"

# The messages of the render of card file $1, one a line as the recorder
# writes them.
render_messages() {
  "$tonebell" --render="$work/card.mid" --card="$1"
  "$dump" "$work/card.mid" >"$work/card.txt"
  cut -d' ' -f2- "$work/card.txt" | tr A-F a-f
}

start_desktop
in_tune_folder ""
for run in $(seq "${RUNS:-1}"); do
  step "run $run"
  start_alsa_recorder recorder "$work/run$run.txt"
  export TONEBELL_OUTPUT=alsa:recorder
  start_program
  unset TONEBELL_OUTPUT
  card_files_run "run $run" "$work/run$run.txt" "$work/expected$run.txt" render_messages
done
finish
