# The harness of the tests of the real program and of the benchmarks: a
# private folder and environment, private servers (Xvfb with openbox, JACK,
# PulseAudio), the lossless MIDI recorder, and ways to start, watch and
# check the program. Source it; it sets work, and when the script ends it
# stops everything started, the last started first, and removes what the
# servers left behind:
#
#   start_desktop [bare]   Xvfb, and openbox unless bare; exports DISPLAY
#   start_xvfb [OPTION...], start_openbox   the same in two steps; sets xvfb_pid
#   start_jack [PERIOD] [sync]   a JACK server with the dummy backend; sets jack_pid.
#                          When JACK's 8 slots are all taken, waits for one
#                          (slot_limit, 120 s)
#   stop_jack              ends it, and removes what it left
#   start_pulse            PulseAudio with the null sink "tonebell_null"; sets pulse_pid
#   start_recorder NAME FILE   the lossless MIDI recorder as JACK client NAME
#                          (port NAME:input) writing FILE; sets recorder_pid
#   stop_recorder PID      ends it; its status (0: every event was written)
#   track PID, untrack PID one more process to stop at the end, or one less
#   stop_pid PID           SIGTERM and the end waited for; SIGKILL at worst
#   wait_for COMMAND...    until it succeeds, at most 60 s
#   wait_alive PID COMMAND...   the same, failing at once when PID has ended
#   await_end PID [S]      until PID ends, at most 30 s; sets status and took
#   catches_term PID       whether PID has its SIGTERM handler yet
#   start_program [bare], wait_exit   the program ($tonebell) in the current folder,
#                          started through $launch: as from a terminal unless set
#   text_ink, tune_playing, tune_over   what its console shows
#   step NAME              names the phase that follows; a failed check, and
#                          a test that stops on an error, say it with what
#                          the servers and the program said
#
# Waits end as soon as their condition holds; their limits only keep a test
# from hanging, so they are generous (wait_limit, 60 s; end_limit, 30 s for
# a program to end). Speed is measured by make bench, not here.
#
# No server of the session is used and none is ever autostarted: without
# start_jack or start_pulse the program finds no sound server. The JACK
# server's name, tonebell-PID, is this run's own, and what it leaves is
# removed by name.
#
# JACK keeps all it shares in /dev/shm, which is the machine's: its registry
# of 8 server slots, libjack's metadata database, and its clients' sockets,
# named by the client alone, so that two clients "lsp" of two servers take
# each other's and one of them fails. Where the machine allows it (root, or
# a user namespace), the script runs again in a mount namespace of its own
# with a /dev/shm of its own, and meets nothing of another run's JACK; else
# it uses the machine's, waiting for a slot when all 8 are taken.
# Root mounts it in a mount namespace; anyone else as root of a user
# namespace, then runs as themselves again in one nested in it.
_mount_shm="mount -t tmpfs -o mode=1777 tonebell-shm /dev/shm"
if [ "$(id -u)" -eq 0 ]; then
  _unshare="unshare --mount --propagation private"
  _as_self=""
else
  _unshare="unshare --user --map-root-user --mount --propagation private"
  _as_self="unshare --user --map-user=$(id -u) --map-group=$(id -g)"
fi
# shellcheck disable=SC2086
if [ -z "${TONEBELL_OWN_SHM:-}" ] && $_unshare sh -c "$_mount_shm" 2>/dev/null; then
  export TONEBELL_OWN_SHM=yes
  set -- "$0" "$@"
  [ -x "$1" ] || set -- sh "$@"
  # shellcheck disable=SC2086
  exec $_unshare sh -c "$_mount_shm && exec $_as_self \"\$@\"" sh "$@"
fi
export TONEBELL_OWN_SHM="${TONEBELL_OWN_SHM:-no}"

work=$(mktemp -d "${TMPDIR:-/tmp}/tonebell-test.XXXXXX")
pids=""
wait_limit=60
end_limit=30
slot_limit=120
# The harness's programs (the recorder, the JACK clean-up) of the test build.
harness_tools=${HARNESS_TOOLS:-${BUILD_DIR:-}/tests/midi}

# Centiseconds since boot, in _now, without starting a process.
clock_cs() {
  read -r _up _ </proc/uptime
  _now=${_up%.*}${_up#*.}
}
# The time since a clock_cs reading $1, as "1.23 s".
since() {
  clock_cs
  _d=$((_now - $1))
  printf '%d.%02d s' $((_d / 100)) $((_d % 100))
}

# Whether the process $1 is there and not a zombie.
alive() {
  { read -r _st <"/proc/$1/stat"; } 2>/dev/null || return 1
  _st=${_st##*) }
  [ "${_st%% *}" != Z ]
}
# Whether the process $1 has a handler for SIGTERM (bit 15 of SigCgt): from
# then on an end signal is the program's to take; before it, while the
# loader works, a signal ends it as any other process.
catches_term() {
  _mask=$(sed -n 's/^SigCgt:\t*//p' "/proc/$1/status" 2>/dev/null)
  [ -n "$_mask" ] && [ $((0x${_mask#????????} & 0x4000)) -ne 0 ]
}

# The start time of the process $1 (clock ticks since boot), which tells it
# from a later process given the same pid.
started_at() {
  { read -r _st <"/proc/$1/stat"; } 2>/dev/null || return 1
  _st=${_st##*) }
  # shellcheck disable=SC2086
  set -- $_st
  shift 19
  echo "$1"
}

track() {
  pids="$1 $pids"
  eval "started_$1=\$(started_at $1 || echo gone)"
}
untrack() {
  _rest=""
  for _pid in $pids; do [ "$_pid" = "$1" ] || _rest="$_rest $_pid"; done
  pids=$_rest
}

# SIGTERM, then the end waited for, at most 60 s; SIGKILL only if it is
# still there then. A tracked pid now held by another process is left
# alone. Reaps it; sets stop_status.
stop_pid() {
  eval "_was=\${started_$1:-}"
  if alive "$1" && { [ -z "$_was" ] || [ "$(started_at "$1")" = "$_was" ]; }; then
    kill -TERM "$1" 2>/dev/null || true
    clock_cs
    _sp_end=$((_now + wait_limit * 100))
    while alive "$1"; do
      clock_cs
      if [ "$_now" -ge "$_sp_end" ]; then
        echo "harness: $(cat "/proc/$1/comm" 2>/dev/null) (pid $1) is still there $wait_limit s after SIGTERM: SIGKILL" >&2
        kill -KILL "$1" 2>/dev/null || true
        break
      fi
      sleep 0.02
    done
  fi
  stop_status=0
  wait "$1" 2>/dev/null || stop_status=$?
}

stop_all() {
  rc=$?
  # A test stopped by a failed command (set -e) rather than by finish.
  if [ "$rc" -ne 0 ] && [ -z "${finished:-}" ]; then
    echo "harness: the test stopped with status $rc during: ${current_step:-its set-up}${last_ok:+, after the check \"$last_ok\"}"
    failure_context
  fi
  for _pid in $pids; do stop_pid "$_pid"; done
  pids=""
  clean_servers
  rm -rf "$work"
  exit $rc
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export JACK_DEFAULT_SERVER="tonebell-$$" JACK_NO_START_SERVER=1
printf 'autospawn = no\n' >"$work/pulse-client.conf"
export PULSE_CLIENTCONFIG="$work/pulse-client.conf" PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
unset DISPLAY

# Waits for a command to succeed, at most wait_limit seconds.
wait_for() {
  clock_cs
  _wf_end=$((_now + wait_limit * 100))
  until "$@" >/dev/null 2>&1; do
    clock_cs
    if [ "$_now" -ge "$_wf_end" ]; then
      echo "timed out after $wait_limit s waiting for: $*" >&2
      return 1
    fi
    sleep 0.05
  done
}

# The same while the process $1 runs: fails at once when it has ended.
wait_alive() {
  _wa_pid=$1
  shift
  clock_cs
  _wa_end=$((_now + wait_limit * 100))
  until "$@" >/dev/null 2>&1; do
    if ! alive "$_wa_pid"; then
      echo "the process $_wa_pid ended while waiting for: $*" >&2
      return 1
    fi
    clock_cs
    if [ "$_now" -ge "$_wa_end" ]; then
      echo "timed out after $wait_limit s waiting for: $*" >&2
      return 1
    fi
    sleep 0.05
  done
}

# Waits for the child $1 to end, at most $2 seconds (end_limit): a check
# that it does not hang. Sets status to its exit status, or to "still
# running", and took to the time waited ("0.12 s").
await_end() {
  clock_cs
  _ae_start=$_now
  _ae_end=$((_now + ${2:-$end_limit} * 100))
  while alive "$1"; do
    clock_cs
    if [ "$_now" -ge "$_ae_end" ]; then
      status="still running"
      took=$(since "$_ae_start")
      return 0
    fi
    sleep 0.02
  done
  took=$(since "$_ae_start")
  status=0
  wait "$1" || status=$?
}

# The phase of the test under way, and the last check that held, for the
# reader of a failure.
current_step=""
last_ok=""
step() {
  current_step=$*
  echo "--- $*"
}

failures=0
check() {
  if eval "$2"; then
    echo "ok: $1"
    last_ok=$1
  else
    echo "FAILED: $1"
    [ -z "$current_step" ] || echo "  during: $current_step"
    failures=$((failures + 1))
    failure_context
  fi
}
# What a test shows beside a failed check: what its JACK server said, which
# tells a message the server lost, and what the program said, which tells a
# sanitizer's report or an end of its own; a test may say more.
failure_context() { jackd_said; program_said; }
jackd_said() {
  [ -f "$work/jackd.log" ] || return 0
  echo "jackd said:"
  tail -n 20 "$work/jackd.log"
}
# The log $1 (the program's, unless given) and whose it is, $2.
program_said() {
  _log=${1:-$work/tonebell.log}
  [ -s "$_log" ] || return 0
  echo "${2:-the program} said:"
  tail -n 40 "$_log"
}

# Ends the test with the checks' verdict.
finished=""
finish() {
  finished=yes
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  echo "all passed"
}

# Xvfb of 640 x 480 on a free display number, which it writes once it
# listens; sets xvfb_pid. -noreset: the server would reset whenever its last
# client leaves, and drop whoever connects meanwhile (openbox, while xprop
# polls for it). Further options go to Xvfb.
xvfb_servers=""
start_xvfb() {
  # Emptied first: the server's own emptying may come after the first look.
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset "$@" 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  track $xvfb_pid
  wait_alive $xvfb_pid test -s "$work/display" || { cat "$work/xvfb.log" >&2; return 1; }
  xvfb_servers="$xvfb_servers $(cat "$work/display"):$xvfb_pid"
  export DISPLAY=":$(cat "$work/display")"
}

# openbox names itself on the root before it listens to clients, and a
# window's request made in between goes unanswered; its client list is the
# last thing it sets. xprop succeeds on a missing property too.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  track $!
  wait_alive $! sh -c 'xprop -root _NET_CLIENT_LIST | grep -q "window id"' || { cat "$work/openbox.log" >&2; return 1; }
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
#
# A server starts each cycle on time whether its clients have finished the
# last or not, and a client that reads late then misses what another wrote
# for it. "sync" (jackd -S) makes it wait for every client, up to 2 s, and
# a client the machine holds back delays the cycle instead: for the tests
# that count every message. A wait past the next cycle's moment takes that
# time from the frames, which the tests that time notes by frames read: they
# take a long period, or keep the default.
start_jack() {
  # The slots of servers whose harness was killed before its cleanup: JACK
  # has eight.
  if [ -x "$harness_tools/jack_server_cleanup" ]; then
    "$harness_tools/jack_server_cleanup" --orphans tonebell- >&2 || true
  fi
  if [ "$(id -u)" -eq 0 ]; then scheduling=-R; else scheduling=-r; fi
  waits=""
  if [ "${2:-}" = sync ]; then waits="-S -t 2000"; fi
  clock_cs
  _sj_end=$((_now + slot_limit * 100))
  _sj_waited=""
  while :; do
    # shellcheck disable=SC2086
    jackd "$scheduling" $waits -d dummy -p "${1:-64}" >"$work/jackd.log" 2>&1 &
    jack_pid=$!
    track $jack_pid
    jack_started=yes
    wait_alive $jack_pid jack_lsp 2>"$work/jack-wait.err" && return 0
    # JACK's eight server slots are the machine's, shared with whatever
    # else runs there: one comes free when another user's server ends.
    if alive "$jack_pid" || ! grep -q "Too many servers already active" "$work/jackd.log"; then
      cat "$work/jack-wait.err" "$work/jackd.log" >&2
      return 1
    fi
    wait "$jack_pid" 2>/dev/null || true
    untrack "$jack_pid"
    clock_cs
    if [ "$_now" -ge "$_sj_end" ]; then
      echo "harness: JACK's 8 server slots were all taken for $slot_limit s, by servers outside this test" >&2
      return 1
    fi
    [ -n "$_sj_waited" ] ||
      echo "harness: JACK's 8 server slots are all taken, by servers outside this test; waiting for one, $slot_limit s at most" >&2
    _sj_waited=yes
    sleep 1
  done
}

# Stop the JACK clients first: a server that ends while clients are
# connected writes to their closed sockets, and jackd (1.9.21) ends its
# shutdown with SIGPIPE unblocked and the handler it set for it, which
# resets itself (SA_RESETHAND): a second SIGPIPE kills it before it
# unregisters, as SIGKILL does. Either way clean_jack removes what it left.
stop_jack() {
  stop_pid "$jack_pid"
  untrack "$jack_pid"
  jack_pid=""
  clean_jack
}

# What a JACK server of this run's name left behind: the slot it kept in
# JACK's registry, its shared memory, its socket and its clients'
# semaphores (tests/midi/jack_server_cleanup.cpp); nothing while it runs.
clean_jack() {
  [ -n "${jack_started:-}" ] || return 0
  if [ -x "$harness_tools/jack_server_cleanup" ]; then
    "$harness_tools/jack_server_cleanup" "$JACK_DEFAULT_SERVER" >&2 || true
  else
    echo "harness: no $harness_tools/jack_server_cleanup: what the JACK server $JACK_DEFAULT_SERVER left stays" >&2
  fi
}

# A killed Xvfb leaves its socket file, /tmp/.X11-unix/XN (with -displayfd
# it takes no lock file): removed once the server has ended, unless another
# server has since bound that name.
clean_x() {
  for _entry in $xvfb_servers; do
    _n=${_entry%%:*}
    _p=${_entry#*:}
    alive "$_p" && continue
    [ -S "/tmp/.X11-unix/X$_n" ] || continue
    grep -q " /tmp/.X11-unix/X$_n\$" /proc/net/unix && continue
    rm -f "/tmp/.X11-unix/X$_n"
  done
}

clean_servers() {
  clean_jack
  clean_x
}

# A PulseAudio server whose only sink, the default, is the null sink
# "tonebell_null". Everything it keeps is in the private folder.
start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    -L module-native-protocol-unix -L "module-null-sink sink_name=tonebell_null rate=48000" \
    >"$work/pulse.log" 2>&1 &
  pulse_pid=$!
  track $pulse_pid
  wait_alive $pulse_pid pactl info || { cat "$work/pulse.log" >&2; return 1; }
  pactl set-default-sink tonebell_null
}

# The recorder of tests/midi/jack_recorder.cpp: every event that reaches
# NAME:input, one a line as "FRAME 90 41 7f", after a first line
# "# rate R period P"; in FILE within a few hundred ms.
start_recorder() {
  "$harness_tools/jack_recorder" "$1" "$2" >"$work/recorder-$1.out" 2>"$work/recorder-$1.err" &
  recorder_pid=$!
  track $recorder_pid
  wait_alive $recorder_pid grep -qx ready "$work/recorder-$1.out" || { cat "$work/recorder-$1.err" >&2; return 1; }
}
stop_recorder() {
  stop_pid "$1"
  untrack "$1"
  recorder_status=$stop_status
  return "$recorder_status"
}
# The messages of a recording, one a line, without their frames: "90 41 7f".
recorded() { sed -n 's/^[0-9][0-9]* //p' "$1"; }

# How start_program starts the program: as from a terminal, SIGINT at its
# default, since a script's & starts a command with SIGINT ignored, which the
# program keeps. A test may set it otherwise ("nohup"; "" for the script's &).
launch="env --default-signal=INT"

# Starts the program in the current folder and waits until its window has
# the focus; sets program, main and the native area's corner (main_x, main_y).
start_program() {
  # shellcheck disable=SC2086
  $launch "$tonebell" >"$work/tonebell.log" 2>&1 &
  program=$!
  track $program
  wait_alive $program xdotool search --name "Vexalune : Tonebell 1" || { cat "$work/tonebell.log" >&2; return 1; }
  main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
  [ -n "$main" ] || { echo "the program showed no window" >&2; return 1; }
  # openbox may not focus a new window at once.
  [ "${1:-}" = bare ] || wait_for focus "$main" || return 1
  info=$(xwininfo -id "$main")
  main_x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  main_y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
}

# Whether the window $1 has the focus; asks for it when it has not.
focus() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
  xdotool windowactivate "$1" 2>/dev/null || true
  return 1
}

# Waits for the program to end (a check that it does not hang); sets status
# to its exit status, or "still running", and took.
wait_exit() { await_end "$program"; }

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

# The count of dark pixels in the rectangle of $4 x $5 at ($2, $3) of the
# screenshot $1.
area_ink() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -threshold 50% \
    -format "%[fx:int(w*h*(1-mean)+0.5)]" info:
}

# The count of dark pixels in the text area of the window $window (or
# $main), below the menu bar and left of the scroll bar: zero when the
# console is clear.
text_ink() {
  # import waits for ever on a window that is gone, as when the program
  # died: none is asked for, or it is given 10 s when the window goes meanwhile.
  xwininfo -id "${window:-$main}" >/dev/null 2>&1 || return 1
  timeout 10 import -window "${window:-$main}" "$work/shot.png" || return 1
  w=$(identify -format %w "$work/shot.png")
  h=$(identify -format %h "$work/shot.png")
  convert "$work/shot.png" -crop "$((w - 24))x$((h - 46))+2+24" +repage -colorspace gray -threshold 50% \
    -format '%[fx:round(w * h * (1 - mean))]' info:
}
console_clear() { [ "$(text_ink)" -eq 0 ]; }
# A tune is being played once its first character is echoed on the
# console; it is over once the echo has not grown for a second (a note
# lasts 165 ms), and the program waits for a key or a click.
tune_playing() { [ "$(text_ink)" -gt 0 ]; }
tune_over() {
  _ink=$(text_ink)
  sleep 1
  [ "$_ink" -gt 50 ] && [ "$(text_ink)" = "$_ink" ]
}
