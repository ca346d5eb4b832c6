#!/bin/sh
# The mapper on a JACK server: the worked example's messages reach the MIDI
# client it was told to connect to exactly, through our "Tonebell" port,
# and the close turns the notes off on channel 1.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../midi/servers.sh"
play="$BUILD_DIR/tests/midi/midi_play"

start_jack 64
stdbuf -oL jack_midi_dump -a >"$midi_dir/dump.txt" 2>"$midi_dir/dump.err" &
midi_pids="$! $midi_pids"
wait_for sh -c 'jack_lsp | grep -qx midi-monitor:input'

# While it waits, the port is checked: ours, and connected to the monitor.
"$play" --output=jack:midi-monitor:input C00E 90417F +165 804100 90627F +165 806200 90697F +165 806900 +600 \
  >"$midi_dir/play.out" 2>&1 &
player=$!
wait_for sh -c 'jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q "midi-monitor:input"'
status=0
wait "$player" || status=$?
[ "$status" -eq 0 ] || { echo "midi_play exited with $status"; exit 1; }
[ ! -s "$midi_dir/play.out" ] || { echo "midi_play printed:"; cat "$midi_dir/play.out"; exit 1; }
if jack_lsp | grep -q '^Tonebell:'; then echo "the port outlived the close"; exit 1; fi

sleep 0.2
got=$(sed -E 's/^ *[0-9]+: (([0-9a-f]{2} ?)+).*/\1/; s/ +$//' "$midi_dir/dump.txt")
expected="c0 0e
90 41 7f
80 41 00
90 62 7f
80 62 00
90 69 7f
80 69 00
b0 7b 00"
if [ "$got" != "$expected" ]; then
  echo "jack_midi_dump saw:"
  cat "$midi_dir/dump.txt"
  exit 1
fi
echo "1 passed, 0 failed"
