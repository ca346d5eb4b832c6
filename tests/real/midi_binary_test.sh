#!/bin/sh
# The real program on a JACK server, told where to send the notes: its
# "Tonebell" port is connected there, the tune arrives note for note, and
# quitting turns the notes off and closes the port.
set -eu
tonebell=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../midi/servers.sh"

start_desktop
start_jack 64
stdbuf -oL jack_midi_dump -a >"$midi_dir/dump.txt" 2>"$midi_dir/dump.err" &
midi_pids="$! $midi_pids"
wait_for sh -c 'jack_lsp | grep -qx midi-monitor:input'

export TONEBELL_OUTPUT=jack:midi-monitor:input
start_program "$tonebell" "AbI"
if ! jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q midi-monitor:input; then
  echo "the program's port is not connected to the MIDI client:"
  jack_lsp -c
  exit 1
fi
play_and_quit 1.5
[ "$status" = 0 ] || { echo "the program ended with $status"; exit 1; }
[ ! -s "$midi_dir/program.out" ] || { echo "the program printed:"; cat "$midi_dir/program.out"; exit 1; }
if jack_lsp | grep -q '^Tonebell:'; then echo "the port outlived the program"; exit 1; fi

sleep 0.2
got=$(sed -E 's/^ *[0-9]+: (([0-9a-f]{2} ?)+).*/\1/; s/ +$//' "$midi_dir/dump.txt")
expected="c0 0e
90 41 7f
80 41 00
90 62 7f
80 62 00
90 49 7f
80 49 00
b0 7b 00"
if [ "$got" != "$expected" ]; then
  echo "jack_midi_dump saw:"
  cat "$midi_dir/dump.txt"
  exit 1
fi
echo "1 passed, 0 failed"
