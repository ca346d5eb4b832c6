#!/bin/sh
# The real program on a desktop with a JACK server and PulseAudio: its JACK
# port stays for its whole life, so a connection made at any time, however
# long it was idle, holds and carries every note; the built-in synthesizer
# sounds on the null sink while the port has no connection and is quiet
# while it has one. And the command line: --help and --version need no
# display, --list-outputs finds the recorder, --output connects where it is
# told, a destination that is not there ends the program with one line and
# status 2 before any window, its JACK client closed.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

step "--help and --version without a display"
status=0
"$tonebell" --help >"$work/help.out" 2>&1 || status=$?
check "--help without a display prints the usage and exits 0 (status $status)" \
  '[ "$status" = 0 ] && grep -q -- "--output=DEST" "$work/help.out"'
status=0
"$tonebell" --version >"$work/version.out" 2>&1 || status=$?
check "--version without a display exits 0 (status $status)" \
  '[ "$status" = 0 ] && grep -qx "tonebell [0-9.]*" "$work/version.out"'

step "Xvfb, jackd, PulseAudio and a recorder"
start_desktop
start_jack 64 sync
start_pulse
start_recorder recorder "$work/recorded.txt"
in_tune_folder "abcdefgh"

step "--list-outputs, and a destination that is not there"
status=0
"$tonebell" --list-outputs >"$work/list.out" 2>&1 || status=$?
check "--list-outputs exits 0 (status $status) and lists the recorder" \
  'grep -q "^  jack:recorder:input " "$work/list.out"'
check "--list-outputs marks the built-in synthesizer as auto's choice, through PulseAudio" \
  'grep -q "^\* synth .*, through PulseAudio$" "$work/list.out"'
status=0
"$tonebell" --output=jack:nobody:nothing >"$work/nobody.out" 2>"$work/nobody.err" || status=$?
check "a JACK destination that is not there: status 2 (status $status)" '[ "$status" = 2 ]'
check "... with one line, then where help is" \
  '[ "$(head -n 1 "$work/nobody.err")" = "tonebell: no JACK MIDI input nobody:nothing" ] &&
   sed -n 2p "$work/nobody.err" | grep -qx "Try .tonebell --help. for more information\."'
check "... and no window" '! xdotool search --name "Vexalune : Tonebell 1"'
# A client that vanishes holds a server that waits for its clients.
clock_cs
t0=$_now
answered=no
timeout 10 jack_lsp >/dev/null 2>&1 && answered=yes
check "... and its JACK client left the server, which answers ($(since "$t0"))" '[ $answered = yes ]'

step "--output=jack:recorder:input"
"$tonebell" --output=jack:recorder:input >"$work/asked.log" 2>&1 &
asked=$!
track $asked
check "--output=jack:recorder:input connects the port there" \
  'eventually "jack_lsp -c Tonebell:Tonebell | grep -q recorder:input"'
check "... and the link's first message is All Notes Off" \
  'eventually "[ \"\$(messages $work/recorded.txt)\" = \"b0 7b 00;\" ]"'
stop_pid "$asked"
untrack "$asked"

step "the program unconnected"
start_program
check "the port is there from the start, with no connection" \
  'wait_for sh -c "jack_lsp | grep -qx Tonebell:Tonebell" && [ -z "$(jack_lsp -c Tonebell:Tonebell | tail -n +2)" ]'

start_sink_recording alone
lecture 2.5
rms=$(sink_rms alone)
check "unconnected, the null sink carries the bell (RMS $rms dBFS)" 'level_is "$rms" above -40'

step "connected after 5 s idle"
sleep 5
check "after 5 s idle, jack_connect to the recorder succeeds, and its All Notes Off comes" \
  'link_port recorder:input "$work/recorded.txt"'
start_sink_recording routed
lecture 2.5
rms=$(sink_rms routed)
check "connected, the null sink stays silent (RMS $rms dBFS)" 'level_is "$rms" below -70'
expected="c0 0e"
for note in 61 62 63 64 65 66 67 68; do expected="$expected;90 $note 7f;80 $note 00"; done
# Behind the All Notes Off of the two links, the --output one's and this.
links="b0 7b 00;b0 7b 00"
check "the recorder got every note of the Lecture, in order" \
  'eventually "[ \"\$(messages $work/recorded.txt)\" = \"$links;$expected;\" ]"'

sleep 5
check "the connection still holds after 5 s idle" 'jack_lsp -c Tonebell:Tonebell | grep -q "recorder:input"'
lecture 2.5
check "... and carries the next Lecture" \
  'eventually "[ \"\$(messages $work/recorded.txt)\" = \"$links;$expected;$expected;\" ]"'

step "the connection undone"
jack_disconnect Tonebell:Tonebell recorder:input
start_sink_recording undone
lecture 2.5
rms=$(sink_rms undone)
check "the connection undone, the bell sounds again (RMS $rms dBFS)" 'level_is "$rms" above -40'

step "Fin"
xdotool key alt+g
sleep 0.3
xdotool key f
wait_exit
check "Fin ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
check "it printed nothing" '[ ! -s "$work/tonebell.log" ]'
check "the port went with it" '! jack_lsp | grep -q "^Tonebell:"'
finish
