#!/bin/sh
# The built-in synthesizer follows sound servers that come after the
# program: started with none at all, it says it plays silently; PulseAudio
# started then, its stream comes and the bell is heard; PulseAudio gone and
# PipeWire started, the bell is heard through PipeWire's PulseAudio, not
# through PipeWire's JACK, which answers first. Each time it says once
# where it plays now. The bounds only tell a hang; the times are printed.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"

start_desktop
in_tune_folder "abcdefgh"
# The program's JACK client on PipeWire's libjack, which finds no server
# until PipeWire starts.
export LD_LIBRARY_PATH="$pw_jack_lib"
stream_there() { pactl list sink-inputs 2>/dev/null | grep -q "application.process.id = \"$program\""; }
said() { grep -c "^tonebell: $1\$" "$work/tonebell.log" || true; }
# Its stream on the server just started, and the time it took; a Lecture heard.
heard_on() {
  clock_cs
  _t0=$_now
  _there=no
  eventually stream_there && _there=yes
  check "$1: the synthesizer's stream comes ($(since "$_t0") after the server answered)" '[ $_there = yes ]'
  start_sink_recording "$2"
  lecture 2.5
  rms=$(sink_rms "$2")
  check "$1: the bell is heard (RMS $rms dBFS)" 'level_is "$rms" above -40'
}

step "no sound server"
start_program
check "it says it plays silently" \
  'eventually "[ \"\$(said \"no MIDI destination and no audio server: playing silently\")\" = 1 ]"'

step "PulseAudio started after the program"
start_pulse
heard_on PulseAudio pulse
check "it says once that it plays through PulseAudio" \
  '[ "$(said "the built-in synthesizer now plays through PulseAudio")" = 1 ]'

step "PulseAudio gone, PipeWire started"
stop_pid "$pulse_pid"
untrack "$pulse_pid"
start_pipewire
echo "  $pw_times"
heard_on PipeWire pipewire
check "it says once that it plays through PipeWire's PulseAudio, and that last" \
  '[ "$(said "the built-in synthesizer now plays through PipeWire'"'"'s PulseAudio")" = 1 ] &&
   tail -n 1 "$work/tonebell.log" | grep -q "PipeWire'"'"'s PulseAudio$"'
check "... not through PipeWire's JACK on the way" '[ "$(said "the built-in synthesizer now plays through JACK")" = 0 ]'
quit_by_menu
check "Fin ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
finish
