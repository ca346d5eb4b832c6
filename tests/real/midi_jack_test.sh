#!/bin/sh
# The mapper on a JACK server: the worked example's messages reach the MIDI
# client it was told to connect to exactly, through our "Tonebell" port,
# behind the link's All Notes Off; the close turns the notes off on channel
# 1, and the port is gone once the mapper is closed.
set -eu
. "$(dirname "$0")/lib.sh"
play="$BUILD_DIR/tests/midi/midi_play"

start_jack 64 sync
start_recorder midi-monitor "$work/recorded.txt"

# While it waits, the port is checked: ours, and connected to the monitor.
"$play" --output=jack:midi-monitor:input C00E 90417F +165 804100 90627F +165 806200 90697F +165 806900 +600 >"$work/play.out" 2>&1 &
player=$!
track $player
check "the port Tonebell:Tonebell is connected to the MIDI client" \
  'wait_alive $player sh -c "jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q midi-monitor:input"'
await_end $player
check "midi_play ends with status 0, printing nothing (status $status, after $took)" \
  '[ "$status" = 0 ] && [ ! -s "$work/play.out" ]'
check "the port is gone with the mapper" '! jack_lsp | grep -q "^Tonebell:"'
check "the monitor took every message" "stop_recorder $recorder_pid"
check "the messages arrive exactly" '[ "$(recorded "$work/recorded.txt" | tr "\n" ";")" = \
  "b0 7b 00;c0 0e;90 41 7f;80 41 00;90 62 7f;80 62 00;90 69 7f;80 69 00;b0 7b 00;" ]'
finish
