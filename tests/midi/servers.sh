# Private sound servers for the MIDI tests and benchmarks; source it, then
# call start_jack PERIOD and/or start_pulse. Everything started is stopped
# when the script exits, the last started first: add the pid of each client
# you start to the front of midi_pids. Nothing of the session's own servers is used.

midi_pids=""
midi_dir=$(mktemp -d "${TMPDIR:-/tmp}/tonebell-midi.XXXXXX")
# No audio server and no JACK server unless started below; no autospawn.
# The JACK server is named after the script: a server that dies without
# unregistering leaves its entry in JACK's registry of at most 8 servers
# until one of the same name starts again.
export JACK_DEFAULT_SERVER="tonebell-$(basename "$0" .sh)"
export HOME="$midi_dir"
export XDG_RUNTIME_DIR="$midi_dir/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'autospawn = no\n' > "$midi_dir/client.conf"
export PULSE_CLIENTCONFIG="$midi_dir/client.conf"
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"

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
