# What the ALSA tests share, inside the virtual machine (tests/vm/run), on
# top of the real program's harness (tests/real/midi_lib.sh):
#
#   start_alsa_recorder NAME FILE   tests/vm/alsa_recorder as client NAME,
#                          port 0 "input", writing FILE; sets recorder_pid
#                          (stop_recorder ends it)
#   start_fluidsynth [SINK [OPTION...]]   FluidSynth's sequencer port, playing
#                          on PulseAudio's default sink or SINK, its output in
#                          $work/fluidsynth.log a line at a time (with -d: the
#                          events it takes, "event_pre_noteon 0 97 127"); sets
#                          fluid (its client number)
#   client_number NAME     the number of the client named NAME exactly
#   connections CLIENT     what CLIENT's ports send to, "14:0" one a line

. "$(dirname "$0")/../real/midi_lib.sh"

start_alsa_recorder() {
  "$BUILD_DIR/tests/vm/alsa_recorder" "$1" "$2" >"$work/recorder-$1.out" 2>"$work/recorder-$1.err" &
  recorder_pid=$!
  track $recorder_pid
  wait_alive $recorder_pid grep -qx ready "$work/recorder-$1.out" || { cat "$work/recorder-$1.err" >&2; return 1; }
}

client_number() {
  aconnect -l | sed -n "s/^client \([0-9]*\): '$1' .*/\1/p"
}

start_fluidsynth() {
  _fs_sink=${1:-default}
  [ $# -eq 0 ] || shift
  stdbuf -oL fluidsynth -is -a pulseaudio -o audio.pulseaudio.device="$_fs_sink" -m alsa_seq "$@" \
    /usr/share/sounds/sf2/TimGM6mb.sf2 >"$work/fluidsynth.log" 2>&1 &
  fluid_pid=$!
  track $fluid_pid
  wait_alive $fluid_pid fluid_up || { cat "$work/fluidsynth.log" >&2; return 1; }
  fluid=$(client_number "FLUID Synth ($fluid_pid)")
}

fluid_up() { [ -n "$(client_number "FLUID Synth ($fluid_pid)")" ]; }

connections() {
  aconnect -l | awk -v client="$1" '
    /^client / { mine = ($2 == client ":") }
    mine && /Connecting To:/ { sub(/.*Connecting To: */, ""); n = split($0, to, /, */)
      for (i = 1; i <= n; i++) { sub(/\[.*/, "", to[i]); print to[i] } }'
}
