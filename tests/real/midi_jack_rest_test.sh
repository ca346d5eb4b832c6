#!/bin/sh
# The JACK output rests after a second without a message and wakes for the
# next one: during the rest the server no longer runs our client (its port
# has no connection), and afterwards the messages reach the same client,
# in order, where the user had connected it.
set -eu
. "$(dirname "$0")/lib.sh"
play="$BUILD_DIR/tests/midi/midi_play"

start_jack 64
# The monitor first: the mapper takes the first destination.
start_recorder monitor "$work/monitor.txt"
monitor=$recorder_pid
start_recorder other "$work/other.txt"
other=$recorder_pid

connected_to() { jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q "^ *$1:input"; }

"$play" C00E 90417F +165 804100 +2500 90627F +165 806200 +200 >"$work/play.out" 2>&1 &
player=$!
track $player
# Once the first note is over, the user moves the port to another client;
# a second later it rests, until the next note 2.5 s after the first ends.
wait_for sh -c "[ \$(grep -c '^[0-9]' '$work/monitor.txt') -ge 3 ]"
jack_disconnect Tonebell:Tonebell monitor:input
jack_connect Tonebell:Tonebell other:input
check "the moved port is connected" "connected_to other"
resting() { jack_lsp | grep -qx Tonebell:Tonebell && ! jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q input; }
wait_alive $player resting || true
check "the port rests, without connection, while the player still runs" "alive $player && resting"
await_end $player
check "midi_play ends well (status $status, after $took)" '[ "$status" = 0 ] && [ ! -s "$work/play.out" ]'

check "the monitors took every message" "stop_recorder $monitor && stop_recorder $other"
bytes() { recorded "$1" | tr '\n' ';'; }
check "the monitor got the messages before the move" '[ "$(bytes "$work/monitor.txt")" = "c0 0e;90 41 7f;80 41 00;" ]'
check "the woken port reaches the client it was moved to" '[ "$(bytes "$work/other.txt")" = "90 62 7f;80 62 00;" ]'
finish
