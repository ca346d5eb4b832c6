#!/bin/sh
# The help screen of the real program on Xvfb with openbox: Alt+A then A
# fills the window with the help text, keys leave it, a click anywhere
# clears it, and the program goes on as before.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
start_desktop
cd "$work"
start_program

# Ink in the client area below the menu bar, from a fresh screenshot.
ink() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "370x300+${main_x}+$((main_y + 21))" +repage -colorspace gray \
    -threshold 50% -format "%[fx:int(w*h*(1-mean)+0.5)]" info:
}
# Waits for the ink to pass (more) or fall below (less) a count.
ink_is() {
  n=$(ink)
  if [ "$1" = more ]; then [ "$n" -gt "$2" ]; else [ "$n" -lt "$2" ]; fi
}
await_ink() { wait_for ink_is "$@"; }

xdotool key alt+a a
check "Alt+A then A shows the help text" 'await_ink more 3000'
cp "$work/shot.png" "$work/help.png"
xdotool key Escape x
sleep 0.5
check "keys leave the help text" '[ "$(ink)" -gt 3000 ]'
# A click as a hand makes it: the button stays down a tenth of a second.
xdotool mousemove 600 20 mousedown 1 sleep 0.1 mouseup 1
check "a click outside the window clears it" 'await_ink less 1'
# The click on the desktop took the focus away.
xdotool windowactivate --sync "$main" key alt+g f
wait_exit
check "the program quits as usual afterwards (status $status, after $took)" '[ "$status" = 0 ]'
finish
