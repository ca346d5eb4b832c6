#!/bin/sh
# The JACK port outlives its server. A server first started after the
# program, and one killed and started again under the same name, get
# Tonebell:Tonebell within moments, and a recorder connected to it gets the
# link's All Notes Off, then every note of the next Lecture; meanwhile the
# bell sounds on PulseAudio.
# A server stopped for 30 s in the middle of a tune (SIGSTOP) holds back
# no burst when it resumes: no two note-ons come closer than 160 ms in its
# frames, which run on across the stall as if there had been none. The
# bounds only tell a hang; the times are printed.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_pulse
in_tune_folder "abcdefgh"
expected="b0 7b 00;c0 0e"
for note in 61 62 63 64 65 66 67 68; do expected="$expected;90 $note 7f;80 $note 00"; done

port_there() { jack_lsp 2>/dev/null | grep -qx Tonebell:Tonebell; }
# Waits for the port, at most 10 s; sets came to the time it took.
port_comes() {
  clock_cs
  _t0=$_now
  _came=no
  eventually port_there && _came=yes
  came=$(since "$_t0")
  [ $_came = yes ]
}
# A recorder NAME on the port, a Lecture, and every message checked.
lecture_recorded() {
  recording="$work/$1.txt"
  start_recorder "$1" "$recording"
  link="$1:input"
  check "$2: the link's All Notes Off comes" 'link_port "$link" "$recording"'
  lecture 2.5
  check "$2: the recorder got every note of the next Lecture" \
    'eventually "[ \"\$(messages $recording)\" = \"$expected;\" ]"'
  stop_recorder "$recorder_pid" || true
}

step "a server started after the program"
start_program
start_sink_recording alone
lecture 2.5
rms=$(sink_rms alone)
check "with no JACK server, the bell sounds (RMS $rms dBFS)" 'level_is "$rms" above -40'
sleep 2
start_jack 64 sync
check "the port comes to the late server" 'port_comes'
echo "  it came $came after the server answered"
lecture_recorded late "the late server"

step "the server killed and started again"
kill -KILL "$jack_pid"
wait "$jack_pid" 2>/dev/null || true
untrack "$jack_pid"
clean_jack
start_sink_recording between
lecture 2.5
rms=$(sink_rms between)
check "while no server runs, the bell sounds again (RMS $rms dBFS)" 'level_is "$rms" above -40'
start_jack 64 sync
check "the port comes back to the new server" 'port_comes'
echo "  it came $came after the server answered"
lecture_recorded again "the server started again"

step "the server stopped for 30 s during a tune"
stop_jack
start_jack 1024
check "the port comes back" 'port_comes'
start_recorder stalled "$work/stalled.txt"
jack_connect Tonebell:Tonebell stalled:input
# 230 notes, 38 s: 3 s before the stall, 5 s after it.
printf 'abcdefghij%.0s' $(seq 23) >tonebell.txt
printf '\n' >>tonebell.txt
xdotool key alt+g
sleep 0.3
xdotool key l
sleep 3
kill -STOP "$jack_pid"
sleep 30
kill -CONT "$jack_pid"
wait_for tune_over
xdotool key Escape
stop_recorder "$recorder_pid" || true
# The note-ons' gaps in ms by their frames.
note_times "$work/stalled.txt" >"$work/notes.txt"
ons=$(wc -l <"$work/notes.txt")
close=$(awk 'NR > 1 && $2 < 160 { n++ } END { print n + 0 }' "$work/notes.txt")
echo "  the note-ons' gaps in ms: $(awk '{ printf "%.0f ", $2 }' "$work/notes.txt")"
check "after the stall, no two note-ons came closer than 160 ms ($close of $ons)" \
  '[ "$ons" -gt 40 ] && [ "$close" = 0 ]'

quit_quietly
finish
