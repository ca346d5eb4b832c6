#!/bin/sh
# Without an external destination the built-in synthesizer plays: a bell
# (program 14, note 69) recorded from a PulseAudio null sink is well above
# silence.
set -eu
. "$(dirname "$0")/lib.sh"
play="$BUILD_DIR/tests/midi/midi_play"
recording="$work/bell.raw"

start_pulse
parec -d tonebell_null.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=10 >"$recording" &
recorder=$!
track $recorder
# The monitor only starts delivering after a moment.
wait_for test -s "$recording"

status=0
"$play" C00E 90457F +600 804500 +300 >"$work/play.out" 2>&1 || status=$?
check "midi_play ends with status 0 (status $status; 3: the mapper found no output)" '[ "$status" = 0 ]'
check "midi_play prints nothing" '[ ! -s "$work/play.out" ]'
sleep 0.3
stop_pid $recorder
untrack $recorder

# Peak level in dBFS of the recording; silence on a null sink is exact zeros.
peak=$(sox -t raw -r 48000 -e signed -b 16 -c 2 "$recording" -n stats 2>&1 | sed -n 's/^Pk lev dB *\([-0-9.inf]*\).*/\1/p')
check "the bell is heard, well above silence: $peak dBFS (an ALSA sequencer destination on this machine would take the notes)" \
  'case "$peak" in -inf | "") false ;; *) awk -v peak="$peak" "BEGIN { exit !(peak > -20) }" ;; esac'
finish
