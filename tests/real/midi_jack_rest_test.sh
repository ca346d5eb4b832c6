#!/bin/sh
# The JACK output rests after a second without a message and wakes for the
# next one: during the rest the server no longer runs our client (its port
# has no connection), and afterwards the messages reach the same client,
# in order, where the user had connected it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
play="$BUILD_DIR/tests/midi/midi_play"

start_jack 64
# The monitor first: the mapper takes the first destination.
stdbuf -oL jack_midi_dump -a monitor >"$work/monitor.txt" 2>/dev/null &
track $!
wait_for sh -c 'jack_lsp | grep -qx monitor:input'
stdbuf -oL jack_midi_dump -a other >"$work/other.txt" 2>/dev/null &
track $!
wait_for sh -c 'jack_lsp | grep -qx other:input'

connected_to() { jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q "^ *$1:input"; }

"$play" C00E 90417F +165 804100 +2500 90627F +165 806200 +200 >"$work/play.out" 2>&1 &
player=$!
track $player
# Once the first note is over, the user moves the port to another client;
# a second later it rests, until the next note 2.5 s after the first ends.
wait_for sh -c "[ \$(wc -l <'$work/monitor.txt') -ge 3 ]"
jack_disconnect Tonebell:Tonebell monitor:input
jack_connect Tonebell:Tonebell other:input
check "the moved port is connected" "connected_to other"
resting() { jack_lsp | grep -qx Tonebell:Tonebell && ! jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q input; }
wait_for resting || true
check "the port rests, without connection, while the player still runs" "kill -0 $player && resting"
status=0
wait "$player" || status=$?
check "midi_play ends well" "[ $status -eq 0 ] && [ ! -s '$work/play.out' ]"

sleep 0.2
bytes() { sed -E 's/^ *[0-9]+: (([0-9a-f]{2} ?)+).*/\1/; s/ +$//' "$1" | tr '\n' ';'; }
check "the monitor got the messages before the move" "[ '$(bytes "$work/monitor.txt")' = 'c0 0e;90 41 7f;80 41 00;' ]"
check "the woken port reaches the client it was moved to" "[ '$(bytes "$work/other.txt")' = '90 62 7f;80 62 00;' ]"
finish
