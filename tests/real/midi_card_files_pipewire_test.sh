#!/bin/sh
# The twenty card files of midi_card_files_test, once, through PipeWire's libjack.
# PipeWire has no mode that waits for a late client, as jackd's sync mode
# does: a cycle its graph skips under overload loses that cycle's messages,
# which the recorder marks.
SERVER=pipewire RUNS=1 XRUN_HOLES=excused exec "$(dirname "$0")/midi_card_files_test.sh" "$@"
