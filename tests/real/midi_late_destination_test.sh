#!/bin/sh
# A jack: destination that comes late: the start waits for it, and it is
# connected as soon as it comes, 3 s after the program; killed and started
# again, it is connected again, and so it is after its server was started
# again and it came back half a second after our port; each time it gets
# the link's All Notes Off and the next Lecture whole. One absent for the whole start-up bound ends
# the program with status 2 and its line, before any window. The bounds
# only tell a hang; the times are printed.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 64 sync
in_tune_folder "abcdefgh"
expected="b0 7b 00;c0 0e"
for note in 61 62 63 64 65 66 67 68; do expected="$expected;90 $note 7f;80 $note 00"; done
linked() { jack_lsp -c Tonebell:Tonebell | grep -qx '   late:input'; }

# The recorder late:input started, and the time until the port is linked to it.
destination_comes() {
  start_recorder late "$work/$1.txt"
  clock_cs
  _t0=$_now
  check "$2: connected ($(wait_alive "$program" linked && since "$_t0") after the destination came)" linked
}
lecture_recorded() {
  recording="$work/$2.txt"
  lecture 2.5
  check "$1: the link's All Notes Off, then every message of the Lecture" \
    'eventually "[ \"\$(messages $recording)\" = \"$expected;\" ]"'
}

step "the destination started 3 s after the program"
TONEBELL_OUTPUT=jack:late:input $launch "$tonebell" >"$work/tonebell.log" 2>&1 &
program=$!
track $program
sleep 3
destination_comes first "started 3 s after the program"
wait_alive $program xdotool search --name "Vexalune : Tonebell 1"
main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
wait_for focus "$main"
lecture_recorded "started late" first

step "the destination killed and started again"
kill -KILL "$recorder_pid"
wait "$recorder_pid" 2>/dev/null || true
untrack "$recorder_pid"
wait_for sh -c '! jack_lsp | grep -qx late:input'
destination_comes again "killed and started again"
lecture_recorded "started again" again

step "the server started again, the destination after our port"
kill -KILL "$recorder_pid"
wait "$recorder_pid" 2>/dev/null || true
untrack "$recorder_pid"
wait_for sh -c '! jack_lsp | grep -qx late:input'
stop_jack
start_jack 64 sync
wait_alive "$program" sh -c 'jack_lsp 2>/dev/null | grep -qx Tonebell:Tonebell'
sleep 0.5
destination_comes restarted "back half a second after our port, on a new server"
lecture_recorded "on the new server" restarted
quit_quietly

step "a destination absent for the whole start-up bound"
clock_cs
t0=$_now
status=0
"$tonebell" --output=jack:nobody:nothing >"$work/nobody.out" 2>"$work/nobody.err" || status=$?
check "status 2 ($status, after $(since "$t0")), and its line" \
  '[ "$status" = 2 ] && [ "$(head -n 1 "$work/nobody.err")" = "tonebell: no JACK MIDI input nobody:nothing" ]'
finish
