#!/bin/sh
# The main window of the real program: on Xvfb with openbox its frame lies at
# (10, 100), 400 x 400, captioned, with the hint at the top-left of the
# client area; the window manager's close ends the program with status 0.
# Without a window manager it opens bare at its place; without a display the
# program says so in one line and ends with status 244.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
cd "$work"

output=$("$tonebell" 2>&1) && status=0 || status=$?
check "without a display the status is 244" '[ "$status" = 244 ]'
check "without a display one line says so" '[ "$(echo "$output" | wc -l)" = 1 ] && echo "$output" | grep -q display'

step "the window under openbox"
start_desktop
start_program
frame=$(xwininfo -id "$main" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
geometry() {
  info=$(xwininfo -id "$1")
  echo "$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')" \
    "$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')" \
    "$(echo "$info" | sed -n 's/.*Width: *//p')" \
    "$(echo "$info" | sed -n 's/.*Height: *//p')"
}
check "the frame lies at (10, 100), 400 x 400" '[ "$(geometry "$frame")" = "10 100 400 400" ]'
check "the caption is the program's" \
  'xprop -id "$main" _NET_WM_NAME | grep -q "= \"Vexalune : Tonebell 1\""'
check "the window has its icon at 16, 32, 48, 64 and 128 pixels" \
  '[ "$(xprop -id "$main" _NET_WM_ICON | sed -n "s/.*Icon (\([0-9]*\) x .*/\1/p" | tr "\n" " ")" = "16 32 48 64 128 " ]'
check "the window tells its process and machine" \
  'xprop -id "$main" _NET_WM_PID | grep -q "= $program\$" && xprop -id "$main" WM_CLIENT_MACHINE | grep -q "\"$(uname -n)\""'

# Below the menu bar, the first row holds the hint from its left edge on,
# and the rest of the client area is white.
row_ink() { area_ink "$work/start.png" "$@"; }
top=$((main_y + 21))
# The drawing may reach the server a little after the window shows.
hint_drawn() {
  import -window root "$work/start.png"
  [ "$(row_ink "$main_x" "$top" 250 20)" -gt 200 ]
}
wait_for hint_drawn || true
check "the hint is inked at the top-left" '[ "$(row_ink "$main_x" "$top" 12 16)" -gt 5 ]'
check "the hint stands on one row" '[ "$(row_ink "$main_x" "$top" 250 20)" -gt 200 ]'
check "below the hint the window is white" '[ "$(row_ink "$main_x" $((top + 24)) 370 300)" = 0 ]'

# openbox takes Alt+F4 and asks the window to close.
xdotool key alt+F4
wait_exit
check "the window manager's close ends it with status 0 (status $status, after $took)" '[ "$status" = 0 ]'

# Two copies, one after the other, each with its own window at the same place.
step "two copies at once"
start_program
first=$program
first_main=$main
"$tonebell" >"$work/second.log" 2>&1 &
second=$!
pids="$second $pids"
wait_for sh -c '[ "$(xdotool search --name "Vexalune : Tonebell 1" | wc -l)" -ge 2 ]'
second_main=$(xdotool search --name "Vexalune : Tonebell 1" | grep -v "^$first_main\$" | head -n 1)
check "the second copy has a window of its own at the same place" \
  '[ -n "$second_main" ] && [ "$(geometry "$second_main")" = "$(geometry "$first_main")" ]'
xdotool windowactivate --sync "$second_main" key alt+g f
program=$second
wait_exit
check "the second copy quits on its own (status $status, after $took)" '[ "$status" = 0 ] && kill -0 "$first"'
[ "$status" = 0 ] || program_said "$work/second.log" "the second copy"
program=$first
xdotool windowactivate --sync "$first_main" key alt+g f
wait_exit
check "the first copy quits after it (status $status, after $took)" '[ "$status" = 0 ]'
finish
