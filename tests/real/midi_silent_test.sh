#!/bin/sh
# With no JACK server, no ALSA sequencer and no audio server nothing can
# sound: the mapper says so in one line on stderr, and nothing else is
# printed, whatever the libraries would say; the real program starts,
# plays, and quits with status 0. With --output=none it says nothing.
set -eu
tonebell=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../midi/servers.sh"
play="$BUILD_DIR/tests/midi/midi_play"
line="tonebell: no MIDI destination and no audio server: playing silently"
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

status=0
"$play" C00E 90457F +50 804500 >"$midi_dir/play.out" 2>&1 || status=$?
check "the mapper opens (status $status) and says once that it plays silently" \
  '[ "$status" -eq 0 ] && [ "$(cat "$midi_dir/play.out")" = "$line" ]'
status=0
"$play" --output=none C00E 90457F +50 804500 >"$midi_dir/none.out" 2>&1 || status=$?
check "with none, nothing opens (status $status) and nothing is said" \
  '[ "$status" -eq 3 ] && [ ! -s "$midi_dir/none.out" ]'

start_desktop
start_program "$tonebell" "AbI"
play_and_quit 1.5
check "the program plays and quits with status 0 (status $status)" '[ "$status" = 0 ]'
check "the program printed the one line only" '[ "$(cat "$midi_dir/program.out")" = "$line" ]'
[ "$failed" -eq 0 ] || { cat "$midi_dir/program.out"; echo "$failed failed"; exit 1; }
echo "4 passed, 0 failed"
