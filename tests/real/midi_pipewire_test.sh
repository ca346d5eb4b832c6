#!/bin/sh
# The real program on a PipeWire desktop: the bell through pipewire-pulse,
# the MIDI port through PipeWire's libjack. The port is Tonebell:Tonebell at
# every start (the synthesizer's stream is a node of another name); idle
# and unlinked, our node lets the graph rest; a recorder linked after a
# long idle gets the link's All Notes Off and every message of a Lecture
# while the bell falls quiet;
# PipeWire restarted with the port linked: the port comes back, the next
# Lecture is heard, and Fin ends at once. The bounds only tell a hang.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"

step "Xvfb, openbox and PipeWire"
start_desktop
start_pipewire
# Every JACK client of the test, ours too, on PipeWire's libjack.
export LD_LIBRARY_PATH="$pw_jack_lib"
in_tune_folder "abcdefgh"
expected="b0 7b 00;c0 0e"
for note in 61 62 63 64 65 66 67 68; do expected="$expected;90 $note 7f;80 $note 00"; done
port_there() { jack_lsp 2>/dev/null | grep -qx Tonebell:Tonebell; }

step "--list-outputs on PipeWire"
"$tonebell" --list-outputs >"$work/list.out" 2>&1 || true
check "--list-outputs says the synthesizer plays through PipeWire's PulseAudio" \
  'grep -q "^\* synth .*, through PipeWire'"'"'s PulseAudio$" "$work/list.out"'

step "ten starts, each with its port named Tonebell:Tonebell"
renamed=0
for i in $(seq 10); do
  start_program
  wait_for port_there || true
  port_there || renamed=$((renamed + 1))
  quit_by_menu
done
check "10 starts: the port is Tonebell:Tonebell every time ($renamed not)" '[ $renamed = 0 ]'

step "the bell unlinked, then the graph idle"
start_program
wait_for port_there
check "the synthesizer's stream is a node of its own name" \
  'eventually "pw-dump 2>/dev/null | grep -q \"\\\"node.name\\\": \\\"tonebell-synth\\\"\""'
start_sink_recording alone
lecture 2.5
rms=$(sink_rms alone)
check "unlinked, the bell sounds (RMS $rms dBFS)" 'level_is "$rms" above -40'
sleep 5
state=$(pw_node_state Tonebell || true)
check "idle and unlinked, our node does not keep the graph running (it is $state)" '[ "$state" != running ]'

step "a recorder linked after the idle"
start_pw_recorder recorder "$work/recorded.txt"
check "linked after the idle, the link's All Notes Off comes" 'link_port recorder:input "$work/recorded.txt"'
start_sink_recording routed
lecture 2.5
rms=$(sink_rms routed)
check "linked, the bell is quiet (RMS $rms dBFS)" 'level_is "$rms" below -70'
check "the recorder got every message of the Lecture, in order" \
  'eventually "[ \"\$(messages $work/recorded.txt)\" = \"$expected;\" ]"'

step "PipeWire restarted with the port linked"
clock_cs
t0=$_now
restart_pipewire
back=no
eventually port_there && back=yes
check "after PipeWire's restart the port is back ($(since "$t0") from the restart)" '[ $back = yes ]'
start_sink_recording restarted
lecture 2.5
rms=$(sink_rms restarted)
check "the next Lecture is heard (RMS $rms dBFS)" 'level_is "$rms" above -40'
start_pw_recorder again "$work/again.txt"
link_port again:input "$work/again.txt"
lecture 2.5
check "a recorder linked on the new server gets every message" \
  'eventually "[ \"\$(messages $work/again.txt)\" = \"$expected;\" ]"'

step "Fin"
quit_quietly
finish
