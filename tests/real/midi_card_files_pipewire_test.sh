#!/bin/sh
# The twenty card files of midi_card_files_test, once, through PipeWire's libjack.
SERVER=pipewire RUNS=1 exec "$(dirname "$0")/midi_card_files_test.sh" "$@"
