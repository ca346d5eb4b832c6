# Shared by the tests of the real program: a private folder and environment,
# a private Xvfb with openbox, and ways to start, watch and check the program.
# Source it; it sets work and cleans up everything started when the test ends.

work=$(mktemp -d "${TMPDIR:-/tmp}/tonebell-test.XXXXXX")
pids=""
stop_all() {
  rc=$?
  for pid in $pids; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
  exit $rc
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP

export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# None of the session's sound servers: the program plays silently.
export JACK_DEFAULT_SERVER="tonebell-$$" PULSE_SERVER="unix:$work/no-pulse"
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

# Xvfb on a free display of 640 x 480; openbox on it unless told "bare".
start_desktop() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids="$! $pids"
  wait_for test -s "$work/display"
  export DISPLAY=":$(cat "$work/display")"
  [ "${1:-}" = bare ] && return 0
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids="$! $pids"
  # xprop succeeds on a missing property too: wait for the manager's mark.
  wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# Starts the program in the current folder and waits until its window has
# the focus; sets program, main and the native area's corner (main_x, main_y).
start_program() {
  "$tonebell" >"$work/tonebell.log" 2>&1 &
  program=$!
  pids="$program $pids"
  wait_for xdotool search --name "Vexalune : Tonebell 1"
  main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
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
