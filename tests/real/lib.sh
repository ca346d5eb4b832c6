# Shared by the tests of the real program: a private folder and environment,
# private servers (Xvfb with openbox, JACK, PulseAudio), and ways to start,
# watch and check the program. Source it; it sets work and stops everything
# started, the last started first, when the test ends:
#
#   start_desktop [bare]   Xvfb, and openbox unless bare; exports DISPLAY
#   start_xvfb, start_openbox   the same in two steps; sets xvfb_pid
#   start_jack [PERIOD]    a JACK server with the dummy backend
#   start_pulse            PulseAudio with the null sink "tonebell_null"
#   track PID              one more process to stop at the end
#   start_recorder NAME FILE   the lossless MIDI recorder as JACK client NAME
#                          (port NAME:input) writing FILE; sets recorder_pid
#   stop_recorder PID      ends it; its status (0: every event was written)
#
# No server of the session is used and none is ever autostarted: without
# start_jack or start_pulse the program finds no sound server.

work=$(mktemp -d "${TMPDIR:-/tmp}/tonebell-test.XXXXXX")
pids=""

# SIGTERM, then SIGKILL when the process is still there after 5 s.
stop_pid() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

stop_all() {
  rc=$?
  for pid in $pids; do stop_pid "$pid"; done
  pids=""
  rm -rf "$work"
  exit $rc
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP

track() {
  pids="$1 $pids"
}

# Takes a process that has ended off the list.
untrack() {
  rest=""
  for pid in $pids; do [ "$pid" = "$1" ] || rest="$rest $pid"; done
  pids=$rest
}

export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export JACK_DEFAULT_SERVER="tonebell-$$" JACK_NO_START_SERVER=1
printf 'autospawn = no\n' >"$work/pulse-client.conf"
export PULSE_CLIENTCONFIG="$work/pulse-client.conf" PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
unset DISPLAY

# Waits up to 10 s for a command to succeed.
wait_for() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "timed out waiting for: $*" >&2
  return 1
}

failures=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

# Ends the test with the checks' verdict.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  echo "all passed"
}

# Xvfb of 640 x 480 on a free display number, which it writes once it
# listens; sets xvfb_pid. -noreset: the server would reset whenever its last
# client leaves, and drop whoever connects meanwhile (openbox, while xprop
# polls for it).
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  track $xvfb_pid
  wait_for test -s "$work/display"
  export DISPLAY=":$(cat "$work/display")"
}

# openbox names itself on the root before it listens to clients, and a
# window's request made in between goes unanswered; its client list is the
# last thing it sets. xprop succeeds on a missing property too.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  track $!
  wait_for sh -c 'xprop -root _NET_CLIENT_LIST | grep -q "window id"'
}

# Xvfb, with openbox on it unless told "bare".
start_desktop() {
  start_xvfb
  [ "${1:-}" = bare ] && return 0
  start_openbox
}

# The dummy backend keeps time with a timer; without real-time scheduling a
# busy machine makes it miss cycles, and a missed cycle loses MIDI events.
# Root may schedule in real time, so it does.
start_jack() {
  if [ "$(id -u)" -eq 0 ]; then scheduling=-R; else scheduling=-r; fi
  jackd "$scheduling" -d dummy -p "${1:-64}" >"$work/jackd.log" 2>&1 &
  track $!
  wait_for jack_lsp
}

# The recorder of tests/midi/jack_recorder.cpp: every event that reaches
# NAME:input, one a line as "FRAME 90 41 7f", after a first line
# "# rate R period P"; in FILE within a few hundred ms.
start_recorder() {
  "$BUILD_DIR/tests/midi/jack_recorder" "$1" "$2" >"$work/recorder-$1.out" 2>"$work/recorder-$1.err" &
  recorder_pid=$!
  track $recorder_pid
  wait_for grep -qx ready "$work/recorder-$1.out"
}
stop_recorder() {
  kill -TERM "$1" 2>/dev/null || true
  recorder_status=0
  wait "$1" || recorder_status=$?
  untrack "$1"
  return "$recorder_status"
}
# The messages of a recording, one a line, without their frames: "90 41 7f".
recorded() { sed -n 's/^[0-9][0-9]* //p' "$1"; }

# A PulseAudio server whose only sink, the default, is the null sink "tonebell_null".
start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    -L module-native-protocol-unix -L "module-null-sink sink_name=tonebell_null rate=48000" \
    >"$work/pulse.log" 2>&1 &
  track $!
  wait_for pactl info
  pactl set-default-sink tonebell_null
}

# Starts the program in the current folder and waits until its window has
# the focus; sets program, main and the native area's corner (main_x, main_y).
start_program() {
  "$tonebell" >"$work/tonebell.log" 2>&1 &
  program=$!
  pids="$program $pids"
  wait_for xdotool search --name "Vexalune : Tonebell 1"
  main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
  [ -n "$main" ] || { echo "the program showed no window" >&2; return 1; }
  if [ "${1:-}" != bare ]; then
    # openbox may not focus a new window at once.
    for _ in $(seq 100); do
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break
      xdotool windowactivate "$main" 2>/dev/null || true
      sleep 0.1
    done
  fi
  info=$(xwininfo -id "$main")
  main_x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  main_y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
}

# Waits up to 10 s for the program to end; sets status to its exit status.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    status="still running"
    return
  fi
  status=0
  wait "$program" || status=$?
}

# The viewable pop-ups (override-redirect children of the root), topmost
# first, as "id x y width height".
popups() {
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*$/\1/p' | while read -r id; do
    info=$(xwininfo -id "$id" -stats)
    echo "$info" | grep -q "Map State: IsViewable" || continue
    echo "$info" | grep -q "Override Redirect State: yes" || continue
    x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(echo "$info" | sed -n 's/.*Width: *//p')
    h=$(echo "$info" | sed -n 's/.*Height: *//p')
    [ "$w" -gt 20 ] && [ "$h" -gt 20 ] && echo "$id $x $y $w $h"
  done
}
