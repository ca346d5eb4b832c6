# A private PipeWire session for the tests, on top of lib.sh (or
# midi_lib.sh), which it follows: a D-Bus session bus, pipewire, the
# session manager wireplumber and the PulseAudio server pipewire-pulse,
# each with a configuration written into $work, all in the test's runtime
# folder ($XDG_RUNTIME_DIR) and tracked, so that the end of the script stops
# them, the last started first. No user's configuration, no system daemon
# and no other session's bus is used; the bus activates no services.
#
#   start_pipewire         the bus (once), then pipewire, wireplumber and
#                          pipewire-pulse, each waited for until it answers,
#                          and the JACK API; sets bus_pid, pw_pid, wp_pid,
#                          pwpulse_pid, and pw_times, how long each took
#   stop_pipewire          ends pipewire-pulse, wireplumber and pipewire; the bus stays
#   restart_pipewire       the same, then start_pipewire: what a restart of
#                          the user's pipewire service does. PipeWire's
#                          libjack (0.3.65) tells its clients of the end
#                          through jack_on_shutdown only, never
#                          jack_on_info_shutdown: a recorder there
#                          ends with status 1; midi_flood never notices
#   kill_pipewire          SIGKILL to pipewire, as a crash, then stop_pipewire
#   pw_quantum N           forces the graph's quantum to N frames and waits
#                          until a JACK client is given it; 0 lifts it
#   start_pw_recorder NAME FILE   start_recorder on PipeWire's libjack
#   pw_jack_lib            the folder of PipeWire's libjack: a program run
#                          with LD_LIBRARY_PATH=$pw_jack_lib, or by pw-jack
#                          (which execs it: $! is the program's), uses it
#   pw_delivered [FILE]    messages ("90 41 00", one a line) as PipeWire's
#                          JACK MIDI delivers them
#   pw_node_state NAME     the state of the node NAME: running, idle,
#                          suspended, ... (a JACK client's node is its name)
#   pw_node_prop NAME KEY  the property KEY of the node NAME, as pw-dump shows it
#   pipewire_said          the end of the servers' logs, for a failure's context
#
# The sink is tonebell_null, as with start_pulse, so that midi_lib.sh's
# start_sink_recording and sink_rms work on either server. PULSE_SERVER
# (lib.sh's) names pipewire-pulse's socket. The graph runs at 48000 Hz on a
# timer driver; no hardware is used, and wireplumber looks for none.

# Everything of a session outside this run is cut off: a bus of the user's
# would receive pipewire-pulse's name, a remote or a configuration folder
# of the caller's would be used instead of ours.
unset DBUS_SESSION_BUS_ADDRESS PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR PIPEWIRE_CONFIG_DIR \
  PIPEWIRE_QUANTUM PIPEWIRE_LATENCY PIPEWIRE_PROPS PIPEWIRE_DEBUG PULSE_RUNTIME_PATH \
  WIREPLUMBER_CONFIG_DIR WIREPLUMBER_DATA_DIR
# wireplumber keeps the defaults it restores in $XDG_STATE_HOME, and
# looks for scripts in $XDG_DATA_HOME before the system's.
export XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/share"

# PipeWire's libjack of the build's own architecture, where pw-jack finds
# it (/usr/${LIB}/pipewire-0.3/jack): with a second architecture's
# installed, the first folder by name may be the other one's. The triplet
# is the build's (ctest gives it), else the compiler's.
pw_multiarch=${TONEBELL_MULTIARCH:-$(${CC:-cc} -print-multiarch 2>/dev/null || true)}
pw_jack_lib=""
for _d in ${pw_multiarch:+/usr/lib/$pw_multiarch/pipewire-0.3/jack} /usr/lib64/pipewire-0.3/jack /usr/lib/pipewire-0.3/jack; do
  if [ -e "$_d/libjack.so.0" ]; then
    pw_jack_lib=$_d
    break
  fi
done

pw_conf="$work/pipewire"
mkdir -p "$pw_conf" "$work/wireplumber/main.lua.d" "$work/wireplumber/policy.lua.d"

# No <standard_session_servicedirs/>: nothing is started on a name's demand
# (the system's list has jackdbus, for one).
cat >"$work/dbus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

# The Dummy-Driver runs the graph when no node that drives is active, as
# for JACK clients with nothing linked; the null sink drives while it plays.
# No module-portal (it would ask the bus for the desktop portal).
cat >"$pw_conf/pipewire.conf" <<'EOF'
context.properties = {
    core.daemon = true
    core.name = pipewire-0
    link.max-buffers = 16
    default.clock.rate = 48000
    default.clock.allowed-rates = [ 48000 ]
    default.clock.min-quantum = 16
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-rt flags = [ ifexists nofail ] }
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-profiler }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-client-device }
    { name = libpipewire-module-access }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    { name = libpipewire-module-session-manager }
]
context.objects = [
    { factory = spa-node-factory
        args = {
            factory.name = support.node.driver
            node.name = Dummy-Driver
            node.group = pipewire.dummy
            priority.driver = 20000
        }
    }
    { factory = adapter
        args = {
            factory.name = support.null-audio-sink
            node.name = tonebell_null
            node.description = tonebell_null
            media.class = Audio/Sink
            object.linger = true
            audio.position = [ FL FR ]
            audio.rate = 48000
            priority.driver = 1000
            priority.session = 1000
            monitor.channel-volumes = true
        }
    }
]
EOF

# No module-always-sink: a sink of its own would be made whenever
# tonebell_null is not there yet.
cat >"$pw_conf/pipewire-pulse.conf" <<'EOF'
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-rt flags = [ ifexists nofail ] }
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-protocol-pulse args = { } }
]
pulse.properties = {
    server.address = [ "unix:native" ]
}
EOF

# wireplumber's own configuration without the device monitors (ALSA,
# V4L2, libcamera, Bluetooth): no hardware's sink competes with
# tonebell_null. Its scripts and their functions are the system's.
cat >"$work/wireplumber/wireplumber.conf" <<'EOF'
context.properties = {
    log.level = 2
    wireplumber.script-engine = lua-scripting
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-rt flags = [ ifexists nofail ] }
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-client-device }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-session-manager }
]
wireplumber.components = [
    { name = libwireplumber-module-lua-scripting, type = module }
    { name = main.lua, type = config/lua }
    { name = policy.lua, type = config/lua }
]
EOF
for _f in 00-functions.lua 20-default-access.lua 40-device-defaults.lua 40-stream-defaults.lua 50-default-access-config.lua; do
  ln -sf "/usr/share/wireplumber/main.lua.d/$_f" "$work/wireplumber/main.lua.d/$_f"
done
cat >"$work/wireplumber/main.lua.d/90-enable.lua" <<'EOF'
load_module("metadata")
default_access.enable()
device_defaults.enable()
stream_defaults.enable()
load_script("intended-roles.lua")
load_script("suspend-node.lua")
EOF
for _f in 00-functions.lua 10-default-policy.lua 50-endpoints-config.lua 90-enable-all.lua; do
  ln -sf "/usr/share/wireplumber/policy.lua.d/$_f" "$work/wireplumber/policy.lua.d/$_f"
done

# What the servers said, beside a failed check.
pipewire_said() {
  for _log in pipewire wireplumber pipewire-pulse; do
    [ -s "$work/$_log.log" ] || continue
    echo "$_log said:"
    tail -n 20 "$work/$_log.log"
  done
}
failure_context() {
  jackd_said
  pipewire_said
  program_said
}

# Fails with the log $2 when the process $1 ends before "$3..." succeeds.
pw_wait() {
  _pw_pid=$1
  _pw_log=$2
  shift 2
  wait_alive "$_pw_pid" "$@" || {
    echo "harness: waited for: $*; $(basename "$_pw_log" .log) said:" >&2
    cat "$_pw_log" >&2
    return 1
  }
}

pw_default_sink() { pw-metadata -n default 0 default.audio.sink 2>/dev/null | grep -q '"name":"tonebell_null"'; }
pw_pulse_up() { pactl info 2>/dev/null | grep -q '^Server Name: PulseAudio (on PipeWire'; }

start_bus() {
  : >"$work/bus.address"
  dbus-daemon --config-file="$work/dbus.conf" --nofork --nopidfile --print-address=3 \
    3>"$work/bus.address" >"$work/dbus.log" 2>&1 &
  bus_pid=$!
  track $bus_pid
  pw_wait $bus_pid "$work/dbus.log" test -s "$work/bus.address" || return 1
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

start_pipewire() {
  [ -n "$pw_jack_lib" ] || {
    echo "harness: no libjack of PipeWire's for ${pw_multiarch:-this architecture} (package pipewire-jack)" >&2
    return 1
  }
  [ -n "${bus_pid:-}" ] || echo "harness: PipeWire's libjack from $pw_jack_lib"
  [ -n "${bus_pid:-}" ] || start_bus || return 1
  clock_cs
  _sp_start=$_now
  PIPEWIRE_CONFIG_DIR=$pw_conf pipewire >"$work/pipewire.log" 2>&1 &
  pw_pid=$!
  track $pw_pid
  pw_wait $pw_pid "$work/pipewire.log" pw-cli info 0 || return 1
  pw_times="pipewire $(since "$_sp_start")"

  clock_cs
  _sp_start=$_now
  WIREPLUMBER_CONFIG_DIR="$work/wireplumber" wireplumber >"$work/wireplumber.log" 2>&1 &
  wp_pid=$!
  track $wp_pid
  # The default sink it chooses is the last of what it does at its start.
  pw_wait $wp_pid "$work/wireplumber.log" pw_default_sink || return 1
  pw_times="$pw_times, wireplumber $(since "$_sp_start")"

  clock_cs
  _sp_start=$_now
  PIPEWIRE_CONFIG_DIR=$pw_conf pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
  pwpulse_pid=$!
  track $pwpulse_pid
  pw_wait $pwpulse_pid "$work/pipewire-pulse.log" pw_pulse_up || return 1
  pw_times="$pw_times, pipewire-pulse $(since "$_sp_start")"

  clock_cs
  _sp_start=$_now
  pw_wait $pw_pid "$work/pipewire.log" pw-jack jack_lsp || return 1
  pw_times="$pw_times, JACK $(since "$_sp_start")"
}

stop_pipewire() {
  for _pid in "${pwpulse_pid:-}" "${wp_pid:-}" "${pw_pid:-}"; do
    [ -n "$_pid" ] || continue
    stop_pid "$_pid"
    untrack "$_pid"
  done
  pwpulse_pid=""
  wp_pid=""
  pw_pid=""
}

restart_pipewire() {
  stop_pipewire
  start_pipewire
}

# wireplumber ends when it loses pipewire; pipewire-pulse stays, as a
# server of nothing, until it is stopped as the service manager would.
kill_pipewire() {
  kill -KILL "$pw_pid"
  await_end "$pw_pid"
  stop_pipewire
}

# Whether a new JACK client is given a buffer of $1 frames.
pw_period_is() { [ "$(pw-jack jack_bufsize 2>/dev/null)" = "$1" ]; }
pw_quantum() {
  pw-metadata -n settings 0 clock.force-quantum "$1" >/dev/null
  [ "$1" = 0 ] || wait_for pw_period_is "$1"
}

# The recorder's port is a PipeWire port too: pw-link lists recorder:input.
# Ready, the recorder has asked for its port; a new client may still not
# find it a moment later on a busy machine (jack_connect: "not a valid
# port"): it is waited for until jack_lsp lists it.
start_pw_recorder() {
  pw-jack "$harness_tools/jack_recorder" "$1" "$2" >"$work/recorder-$1.out" 2>"$work/recorder-$1.err" &
  recorder_pid=$!
  track $recorder_pid
  wait_alive $recorder_pid grep -qx ready "$work/recorder-$1.out" || { cat "$work/recorder-$1.err" >&2; return 1; }
  wait_alive $recorder_pid sh -c "pw-jack jack_lsp 2>/dev/null | grep -qx '$1:input'"
}

# PipeWire's JACK MIDI hands a note-on of velocity 0 on as a note-off of
# velocity 64: messages (one a line, as "90 41 00") as they arrive.
pw_delivered() { sed 's/^9\([0-9a-f]\) \([0-9a-f][0-9a-f]\) 00$/8\1 \2 40/' "$@"; }

# In pw-dump's objects a node's state comes before its properties.
pw_node_state() {
  pw-dump 2>/dev/null | NAME=$1 awk '
    /^ *"state":/ { state = $2; gsub(/[",]/, "", state) }
    /^ *"node.name":/ { name = $2; gsub(/[",]/, "", name); if (name == ENVIRON["NAME"]) { print state; exit } }'
}

# In pw-dump's objects the properties are one a line, "key": value, in a
# block of their own.
pw_node_prop() {
  pw-dump 2>/dev/null | NAME=$1 KEY=$2 awk '
    /"props": \{/ { props = 1; split("", p); next }
    props && /^ *\}/ {
      props = 0
      if (p["node.name"] == ENVIRON["NAME"] && (ENVIRON["KEY"] in p)) { print p[ENVIRON["KEY"]]; exit }
      next
    }
    props && /^ *"[^"]*": / {
      key = $0; sub(/^ *"/, "", key); value = key; sub(/".*/, "", key)
      sub(/^[^"]*": */, "", value); sub(/,$/, "", value); gsub(/^"|"$/, "", value)
      p[key] = value
    }'
}
