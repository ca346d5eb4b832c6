#!/bin/sh
# Without an external destination the built-in synthesizer plays: a bell
# (program 14, note 69) recorded from a PulseAudio null sink is well above
# silence.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../midi/servers.sh"
play="$BUILD_DIR/tests/midi/midi_play"
recording="$midi_dir/bell.raw"

start_pulse
parec -d tonebell_null.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=10 >"$recording" &
midi_pids="$! $midi_pids"
# The monitor only starts delivering after a moment.
wait_for test -s "$recording"

status=0
"$play" C00E 90457F +600 804500 +300 >"$midi_dir/play.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "midi_play exited with $status (3: the mapper found no output)"; exit 1; }
[ ! -s "$midi_dir/play.out" ] || { echo "midi_play printed:"; cat "$midi_dir/play.out"; exit 1; }
sleep 0.3

# Peak level in dBFS of the recording; silence on a null sink is exact zeros.
peak=$(sox -t raw -r 48000 -e signed -b 16 -c 2 "$recording" -n stats 2>&1 | sed -n 's/^Pk lev dB *\([-0-9.inf]*\).*/\1/p')
echo "peak level: $peak dBFS"
case "$peak" in
  -inf | "") echo "the bell was not heard (an ALSA sequencer destination on this machine would take the notes)"; exit 1 ;;
esac
if ! awk -v peak="$peak" 'BEGIN { exit !(peak > -20) }'; then
  echo "the bell is too quiet"
  exit 1
fi
echo "1 passed, 0 failed"
