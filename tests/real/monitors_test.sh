#!/bin/sh
# A screen of two monitors side by side (an XRandR split of 1280 x 480)
# under openbox: the About box is centred on the monitor that holds the
# main window, the left one, then the right one once the window is there.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/desktops_lib.sh"
cd "$work"

step "two monitors, openbox and the program"
start_xvfb_sized 1280x480
xrandr --setmonitor left 640/169x480/127+0+0 screen >/dev/null
xrandr --setmonitor right 640/169x480/127+640+0 none >/dev/null
start_openbox
start_program

# The About box's centre, "x y", once it is shown; then Return closes it.
about_centre() {
  xdotool key alt+a
  sleep 0.5
  xdotool key p
  for _ in $(seq 50); do
    [ -n "$(popups)" ] && break
    sleep 0.1
  done
  set -- $(popups | head -n 1) ""
  [ -n "$1" ] && echo "$(($2 + $4 / 2)) $(($3 + $5 / 2))"
  xdotool key Return
  wait_for sh -c '[ -z "$(popups)" ]'
}
near() { [ -n "$1" ] && [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ]; }

read -r cx cy <<CENTRE
$(about_centre)
CENTRE
check "on the left monitor, the About box is centred on it" 'near "$cx" 320 && near "$cy" 240'

step "the window moved to the right monitor"
xdotool windowmove --sync "$(frame_of "$main")" 700 100
read -r cx cy <<CENTRE
$(about_centre)
CENTRE
check "on the right monitor, the About box is centred on it" 'near "$cx" 960 && near "$cy" 240'

xdotool key alt+g f
wait_exit
check "Fin quits with status 0" '[ "$status" = 0 ]'
finish
