#!/bin/sh
# The private PipeWire of pipewire_lib.sh: pipewire-pulse answers as
# PipeWire with tonebell_null its only and default sink; the JACK API of
# pipewire-jack answers, and 3000 events of midi_flood, bursts and system
# exclusive messages among them, all reach the recorder, in order; the
# program finds the recorder through that libjack; a restart brings the
# JACK API back. And a session of a script of its own, whether it ends or is
# stopped by SIGTERM, leaves no process behind.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"
flood="$BUILD_DIR/tests/midi/midi_flood"

# The session of the leftover checks: its servers and a recorder, their
# pids and the folder, all of whose processes have HOME, in $3; then it
# ends, or waits to be stopped.
if [ "${2:-}" = session ]; then
  start_pipewire
  start_pw_recorder recorder "$work/recorded.txt"
  echo "$work $pids" >"$3.part"
  mv "$3.part" "$3"
  if [ "$4" = wait ]; then
    while :; do sleep 0.1; done
  fi
  exit 0
fi

step "starting PipeWire, WirePlumber and pipewire-pulse"
clock_cs
started=$_now
start_pipewire
echo "started in $(since "$started"): $pw_times"

pactl info >"$work/pactl.txt"
check "pactl info names PipeWire's server" 'grep -q "^Server Name: PulseAudio (on PipeWire " "$work/pactl.txt"'
check "tonebell_null is the default sink" 'grep -qx "Default Sink: tonebell_null" "$work/pactl.txt"'
check "... and the only one" '[ "$(pactl list short sinks | cut -f 2)" = tonebell_null ]'
check "pw-jack jack_lsp answers with the null sink's ports" 'pw-jack jack_lsp | grep -qx tonebell_null:playback_FL'

step "the recorder at the quantum 64, and 3000 events"
pw_quantum 64
start_pw_recorder recorder "$work/recorded.txt"
check "the recorder's first line gives the rate and the forced quantum" \
  '[ "$(head -n 1 "$work/recorded.txt")" = "# rate 48000 period 64" ]'
check "its node runs" '[ "$(pw_node_state recorder)" = running ]'
check "pw-link lists its JACK port" 'pw-link -i | grep -qx recorder:input'
status=0
pw-jack "$flood" flood recorder:input 3000 >"$work/sent.txt" 2>"$work/flood.err" || status=$?
check "midi_flood sends its 3000 events (status $status)" '[ "$status" = 0 ] && [ "$(wc -l <"$work/sent.txt")" = 3000 ]'
check "every event is in the file while the recorder runs" \
  'wait_for sh -c "[ \$(grep -vc \"^#\" \"$work/recorded.txt\") -ge 3000 ]"'
check "SIGTERM ends the recorder with status 0" "stop_recorder $recorder_pid"
check "it lost nothing" '! grep -q lost "$work/recorder-recorder.err"'
pw_delivered "$work/sent.txt" >"$work/delivered.txt"
check "the events are those sent, in order, each once (note-ons of velocity 0 as note-offs)" \
  'recorded "$work/recorded.txt" | cmp -s - "$work/delivered.txt"'
check "their frames never go back" \
  'grep -v "^#" "$work/recorded.txt" | awk "NR > 1 && \$1 < last { bad = 1 } { last = \$1 } END { exit bad }"'

step "the program lists the recorder"
start_pw_recorder listed "$work/listed.txt"
status=0
LD_LIBRARY_PATH=$pw_jack_lib "$tonebell" --list-outputs >"$work/list.out" 2>&1 || status=$?
check "the program on PipeWire's libjack lists the recorder (status $status)" \
  'grep -q "^  jack:listed:input " "$work/list.out"'
stop_recorder "$recorder_pid" || true

step "PipeWire restarted"
clock_cs
restarted=$_now
restart_pipewire
took=$(since "$restarted")
echo "restarted in $took: $pw_times"
check "after a restart the JACK API answers, within 20 s ($took)" \
  '[ "${took%%.*}" -lt 20 ] && pw-jack jack_lsp | grep -qx tonebell_null:playback_FL'
check "... and pipewire-pulse" 'pactl info | grep -q "^Server Name: PulseAudio (on PipeWire "'
start_pw_recorder again "$work/again.txt"
status=0
pw-jack "$flood" flood again:input 300 >"$work/sent-again.txt" 2>"$work/flood.err" || status=$?
check "... and events reach a recorder (status $status)" \
  'wait_for sh -c "[ \$(wc -l <\"$work/again.txt\") -ge 301 ]"'
stop_recorder "$recorder_pid" || true

# Whether anything of the session whose record is $1 is still there: a pid
# it tracked, with the same start, or any process with its HOME.
remains() {
  read -r _home _left <"$1"
  for _p in $_left; do
    alive "$_p" && echo "pid $_p ($(cat "/proc/$_p/comm" 2>/dev/null))"
  done
  grep -lszx "HOME=$_home" /proc/[0-9]*/environ | cut -d / -f 3 | sed 's/^/process /' || true
  [ ! -e "$_home" ] || echo "its folder $_home"
}

status=0
"$0" "$tonebell" session "$work/ended.txt" end >"$work/ended.log" 2>&1 || status=$?
check "a session's script ends with status 0 (status $status)" '[ "$status" = 0 ] && [ -s "$work/ended.txt" ]'
left=$(remains "$work/ended.txt")
check "nothing of it remains once it has ended (${left:-nothing})" '[ -z "$left" ]'

"$0" "$tonebell" session "$work/stopped.txt" wait >"$work/stopped.log" 2>&1 &
session=$!
track $session
wait_alive $session test -s "$work/stopped.txt" || cat "$work/stopped.log" >&2
stop_pid $session
untrack $session
left=$(remains "$work/stopped.txt")
check "nothing remains of a session stopped by SIGTERM (status $stop_status; ${left:-nothing})" \
  '[ "$stop_status" = 143 ] && [ -z "$left" ]'
finish
