#!/bin/sh
# The menu bar of the real program on Xvfb with openbox: Alt+G then F quits
# with status 0, and so do clicks on Général then on Fin; the open menu
# drops below its title and shows both items with their letters underlined.
set -eu
tonebell=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tonebell-menu.XXXXXX")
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
export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# No sound server of the session: the program plays silently.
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

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids="$! $pids"
wait_for test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids="$! $pids"
# xprop succeeds on a missing property too: wait for the manager's mark.
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
cd "$work"

# Starts the program and waits until its window has the focus; sets
# program, main and the native area's corner (main_x, main_y).
start_program() {
  "$tonebell" >"$work/tonebell.log" 2>&1 &
  program=$!
  pids="$program $pids"
  wait_for xdotool search --name "Vexalune : Tonebell 1"
  main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
  wait_for sh -c "[ \"\$(xdotool getactivewindow)\" = $main ]"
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

# Whether an item's lowest row of ink is a line under its first letter
# only, apart from the letters above it: image, then the item's box.
underlined() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -threshold 50% txt:- |
    awk -F'[,: ]+' '
      NR > 1 && /#000000/ {
        x = $1; y = $2
        count[y]++
        if (!(y in left) || x < left[y]) left[y] = x
        if (!(y in right) || x > right[y]) right[y] = x
        if (y > low) low = y
      }
      END {
        # The text begins two letter widths in; one letter is at most 14 pixels wide.
        exit !(low > 0 && count[low] >= 4 && left[low] >= 10 && right[low] < 32 && !((low - 1) in count))
      }'
}

start_program
xdotool key alt+g f
wait_exit
check "Alt+G then F quits with status 0" '[ "$status" = 0 ]'

start_program
# Général is the first title, at the bar's left end.
xdotool mousemove $((main_x + 30)) $((main_y + 8)) click 1
for _ in $(seq 50); do
  [ -n "$(popups)" ] && break
  sleep 0.1
done
set -- $(popups | head -n 1) ""
check "a click on Général opens its menu" '[ -n "$1" ]'
if [ -n "$1" ]; then
  x=$2 y=$3 w=$4 h=$5
  check "the menu drops at the bar's left end, below it" '[ "$x" = "$main_x" ] && [ "$y" -gt "$main_y" ] && [ "$y" -lt $((main_y + 40)) ]'
  sleep 0.3
  import -window root "$work/open.png"
  # A black line and a raised edge, then two items of the same height.
  item=$(((h - 4) / 2))
  check "Lecture shows its L underlined" 'underlined "$work/open.png" $((x + 2)) $((y + 2)) $((w - 4)) "$item"'
  check "Fin shows its F underlined" 'underlined "$work/open.png" $((x + 2)) $((y + 2 + item)) $((w - 4)) "$item"'
  xdotool mousemove $((x + w / 2)) $((y + 2 + item + item / 2)) click 1
fi
wait_exit
check "a click on Fin quits with status 0" '[ "$status" = 0 ]'

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
