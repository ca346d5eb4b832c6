#!/bin/sh
# With no JACK server, no ALSA sequencer destination and no audio server the
# mapper does not open, the messages are refused, and nothing is printed; the
# real program starts, plays, and quits with status 0, printing nothing.
set -eu
tonebell=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../midi/servers.sh"
play="$BUILD_DIR/tests/midi/midi_play"

status=0
"$play" C00E 90457F +50 804500 >"$midi_dir/play.out" 2>&1 || status=$?
if [ "$status" -ne 3 ]; then
  echo "midi_play exited with $status, not 3 (no output); an ALSA sequencer destination on this machine opens it"
  exit 1
fi
[ ! -s "$midi_dir/play.out" ] || { echo "midi_play printed:"; cat "$midi_dir/play.out"; exit 1; }

start_desktop
start_program "$tonebell" "AbI"
play_and_quit 1.5
[ "$status" = 0 ] || { echo "the program ended with $status"; exit 1; }
[ ! -s "$midi_dir/program.out" ] || { echo "the program printed:"; cat "$midi_dir/program.out"; exit 1; }
echo "2 passed, 0 failed"
