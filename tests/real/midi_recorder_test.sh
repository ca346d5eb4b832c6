#!/bin/sh
# The lossless MIDI recorder of the tests (tests/midi/jack_recorder): 3000
# events from tests/midi/midi_flood, bursts of 500 in one cycle and system
# exclusive messages among them, are all in its file while it runs, in the
# order sent, with non-decreasing frame times; SIGTERM ends it with status
# 0. When its server goes away, it keeps what it had, says so and ends with
# status 1.
set -eu
. "$(dirname "$0")/lib.sh"
flood="$BUILD_DIR/tests/midi/midi_flood"

start_jack 64 sync
jack_pid=${pids%% *}
start_recorder recorder "$work/recorded.txt"
status=0
"$flood" flood recorder:input 3000 >"$work/sent.txt" 2>"$work/flood.err" || status=$?
check "midi_flood sends its 3000 events (status $status)" '[ "$status" = 0 ] && [ "$(wc -l <"$work/sent.txt")" = 3000 ]'
check "the first line gives the rate and the period" '[ "$(head -n 1 "$work/recorded.txt")" = "# rate 48000 period 64" ]'
check "every event is in the file while the recorder runs" \
  'wait_for sh -c "[ \$(grep -vc \"^#\" \"$work/recorded.txt\") -ge 3000 ]"'
check "SIGTERM ends the recorder with status 0" "stop_recorder $recorder_pid"
# The server's xruns it may report, on a busy machine; never a lost event.
check "it lost nothing" '! grep -q lost "$work/recorder-recorder.err"'
check "the events are those sent, in order, each once" 'recorded "$work/recorded.txt" | cmp -s - "$work/sent.txt"'
check "their frames never go back" \
  'grep -v "^#" "$work/recorded.txt" | awk "NR > 1 && \$1 < last { bad = 1 } { last = \$1 } END { exit bad }"'
# 500 events in one cycle of 64 frames, several in one frame.
busiest=$(grep -v '^#' "$work/recorded.txt" | awk '{ n[int($1 / 64)]++ } END { for (c in n) if (n[c] > m) m = n[c]; print m + 0 }')
check "a cycle's burst of 500 is kept whole ($busiest in the busiest cycle)" '[ "$busiest" -ge 500 ]'

start_recorder survivor "$work/survivor.txt"
"$flood" flood survivor:input 10 >/dev/null 2>&1 || true
stop_pid "$jack_pid"
untrack "$jack_pid"
check "the lost server ends the recorder with status 1" "! stop_recorder $recorder_pid && [ \$recorder_status = 1 ]"
check "it says so" 'grep -q "server was lost" "$work/recorder-survivor.err"'
check "what it had received is in its file" '[ "$(recorded "$work/survivor.txt" | wc -l)" = 10 ]'
finish
