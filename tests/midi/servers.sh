# Private servers for the MIDI tests and benchmarks; source it, then call
# start_jack PERIOD, start_pulse, start_desktop as needed. Everything started
# is stopped when the script exits, the last started first: add the pid of
# each client you start to the front of midi_pids. Nothing of the session's
# own servers is used, and DISPLAY is dropped until start_desktop.

midi_pids=""
midi_dir=$(mktemp -d "${TMPDIR:-/tmp}/tonebell-midi.XXXXXX")
# No audio server and no JACK server unless started below; no autospawn.
# The JACK server is named after the script: a server that dies without
# unregistering leaves its entry in JACK's registry of at most 8 servers
# until one of the same name starts again (start_jack takes a lock, so that
# two runs of one script never share a server).
export JACK_DEFAULT_SERVER="tonebell-$(basename "$0" .sh)"
export HOME="$midi_dir"
export XDG_RUNTIME_DIR="$midi_dir/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'autospawn = no\n' > "$midi_dir/client.conf"
export PULSE_CLIENTCONFIG="$midi_dir/client.conf"
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
unset DISPLAY

stop_servers() {
  rc=$?
  # Clients first, servers last.
  for pid in $midi_pids; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  midi_pids=""
  rm -rf "$midi_dir"
  exit $rc
}
trap stop_servers EXIT

# Waits up to 10 s for a command to succeed.
wait_for() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "timed out waiting for: $*" >&2
  return 1
}

# The dummy backend keeps time with a timer; without real-time scheduling a
# busy machine makes it miss cycles, and a cycle that a client misses loses
# its MIDI events. Root may schedule in real time, so it does.
start_jack() {
  exec 9>"${TMPDIR:-/tmp}/$JACK_DEFAULT_SERVER.lock"
  if ! flock -w 120 9; then
    echo "another run keeps the JACK server $JACK_DEFAULT_SERVER" >&2
    return 1
  fi
  if [ "$(id -u)" -eq 0 ]; then scheduling=-R; else scheduling=-r; fi
  jackd "$scheduling" -d dummy -p "$1" >"$midi_dir/jackd.log" 2>&1 &
  midi_pids="$! $midi_pids"
  wait_for jack_lsp
}

# A PulseAudio server whose only sink is the null sink "tonebell_null".
start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    -L module-native-protocol-unix -L "module-null-sink sink_name=tonebell_null rate=48000" \
    >"$midi_dir/pulse.log" 2>&1 &
  midi_pids="$! $midi_pids"
  wait_for pactl info
  pactl set-default-sink tonebell_null
}

# A private X display with openbox, for tests of the real program.
start_desktop() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$midi_dir/display" 2>"$midi_dir/xvfb.log" &
  midi_pids="$! $midi_pids"
  wait_for test -s "$midi_dir/display"
  export DISPLAY=":$(cat "$midi_dir/display")"
  openbox --sm-disable >"$midi_dir/openbox.log" 2>&1 &
  midi_pids="$! $midi_pids"
  wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# Starts the real program (path $1) in a folder holding tonebell.txt with
# the text $2, and waits until its window has the focus; sets program.
start_program() {
  mkdir -p "$midi_dir/tune"
  printf '%s\n' "$2" >"$midi_dir/tune/tonebell.txt"
  (cd "$midi_dir/tune" && exec "$1") >"$midi_dir/program.out" 2>&1 &
  program=$!
  midi_pids="$program $midi_pids"
  wait_for xdotool search --name "Vexalune : Tonebell 1"
  main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
  wait_for sh -c "[ \"\$(xdotool getactivewindow)\" = $main ]"
}

# Général, Lecture; Esc once the tune has ended; Général, Fin. Sets status
# to the program's exit status.
play_and_quit() {
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  sleep "$1"
  xdotool key Escape
  sleep 0.3
  xdotool key alt+g
  sleep 0.3
  xdotool key f
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  status=0
  if kill -0 "$program" 2>/dev/null; then status="still running"; else wait "$program" || status=$?; fi
}
