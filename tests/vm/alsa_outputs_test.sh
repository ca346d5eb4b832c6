#!/bin/sh
# The ALSA sequencer as a user meets it, in the virtual machine: what
# --list-outputs offers, where auto connects, the built-in synthesizer
# quiet while the port is routed and heard again once it is not, the
# destinations named as aconnect names them, one not found, and the ends by
# signal during a note.
set -eu
tonebell=$1
. "$(dirname "$0")/alsa_lib.sh"

# Whether each of the program's PulseAudio streams is corked, "yes" or "no"
# one a line.
synth_corked() {
  pactl list sink-inputs | awk '
    /^Sink Input #/ { if (ours) print corked; ours = 0 }
    /^\tCorked:/ { corked = $2 }
    /application.name = "Tonebell"/ { ours = 1 }
    END { if (ours) print corked }'
}
# A Lecture of the tune of eight notes; Esc after 3 s. Meanwhile what
# synth_corked says, again and again, in $work/corked.txt. Its 1.3 s of
# bell in a recording of 4 s or more are some -37 dBFS: above -50 is heard,
# a null sink's silence is below -90.
watched_lecture() {
  : >"$work/corked.txt"
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  clock_cs
  _wl_end=$((_now + 300))
  while clock_cs && [ "$_now" -lt "$_wl_end" ]; do
    synth_corked >>"$work/corked.txt"
    sleep 0.1
  done
  xdotool key Escape
  sleep 0.3
}
# Corked each time it was looked at.
corked() { grep -qx yes "$work/corked.txt" && ! grep -qx no "$work/corked.txt"; }
# What it saw: "yes 12, no 5".
states() { sort "$work/corked.txt" | uniq -c | awk '{ printf "%s%s %s", sep, $2, $1; sep = ", " }'; }

start_desktop
start_pulse
start_alsa_recorder recorder "$work/recorder.txt"
# FluidSynth plays on a null sink of its own: the program's synthesizer's
# carries the program's sound alone.
pactl load-module module-null-sink sink_name=fluid_null >/dev/null
start_fluidsynth fluid_null
recorder=$(client_number recorder)
virmidi=$(client_number "Virtual Raw MIDI 0-0")

step "the list"
"$tonebell" --list-outputs >"$work/list.txt" 2>&1
cat "$work/list.txt"
for row in "  alsa:14:0 'Midi Through'" "  alsa:$recorder:0 'recorder':'input'" \
  "* alsa:$fluid:0 'FLUID Synth ($fluid_pid)'" "  alsa:$virmidi:0 'Virtual Raw MIDI 0-0'"; do
  check "listed: $row" 'sed "s/  */ /2" "$work/list.txt" | grep -qF "$row"'
done

step "auto, and the built-in synthesizer while the port is routed"
in_tune_folder "abcdefgh"
start_program
check "auto connects to FluidSynth's port, and only to it" \
  'eventually "[ \"\$(connections \$(client_number Tonebell))\" = $fluid:0 ]"'
start_sink_recording fluid
watched_lecture
rms=$(sink_rms fluid)
check "connected to FluidSynth, the synthesizer's stream stays corked ($(states))" corked
check "... and the null sink stays silent (RMS $rms dBFS)" 'level_is "$rms" below -70'
aconnect -d Tonebell:0 "$fluid:0"
start_sink_recording alone
watched_lecture
rms=$(sink_rms alone)
check "after aconnect -d, the synthesizer plays: its stream uncorked ($(states))" 'grep -qx no "$work/corked.txt"'
check "... and the null sink carries the bell (RMS $rms dBFS)" 'level_is "$rms" above -50'
aconnect Tonebell:0 recorder:0
start_sink_recording routed
watched_lecture
rms=$(sink_rms routed)
check "connected to the recorder by aconnect, the stream stays corked ($(states))" corked
check "... the null sink stays silent (RMS $rms dBFS)" 'level_is "$rms" below -70'
played="c0 0e;"
for note in 61 62 63 64 65 66 67 68; do played="${played}90 $note 7f;80 $note 00;"; done
check "... and the recorder got the Lecture" 'eventually "[ \"\$(messages \"\$work/recorder.txt\")\" = \"\$played\" ]"'
aconnect -d Tonebell:0 recorder:0
start_sink_recording undone
watched_lecture
rms=$(sink_rms undone)
check "that connection undone, the stream plays again ($(states))" 'grep -qx no "$work/corked.txt"'
check "... and the bell sounds (RMS $rms dBFS)" 'level_is "$rms" above -50'
quit_quietly
in_tune_folder "abcdefghijklmnopqrstuvwxyz"

step "destinations by number, name and a name's prefix"
# What --output names, and the port it connects to.
for row in "14:0 14:0" "14 14:0" "Midi Through 14:0" "Midi Through:0 14:0" "Midi 14:0" \
  "FLUID $fluid:0" "recorder $recorder:0" "$recorder:0 $recorder:0"; do
  name=${row% *}
  want=${row##* }
  export TONEBELL_OUTPUT="alsa:$name"
  start_program bare || cat "$work/tonebell.log"
  unset TONEBELL_OUTPUT
  check "alsa:$name connects to $want" \
    'eventually "[ \"\$(connections \$(client_number Tonebell))\" = $want ]"'
  kill -TERM "$program"
  wait_exit
done

step "a destination not found"
set +e
"$tonebell" --output=alsa:nosuch >"$work/tonebell.log" 2>&1
status=$?
set -e
cat "$work/tonebell.log"
check "alsa:nosuch: status 2 (status $status), and says why" '[ "$status" = 2 ] && grep -q nosuch "$work/tonebell.log"'

for signal in TERM INT; do
  step "SIG$signal during a note"
  start_alsa_recorder "ends$signal" "$work/$signal.txt"
  signal_during_note "$signal" "alsa:ends$signal" "$work/$signal.txt"
done
finish
