#!/bin/sh
# What the console shows when the window is uncovered or resized, on Xvfb
# with openbox. While the program is idle, a window mapped over the hint and
# taken away blanks what it covered. While the tune plays, and while the
# help screen waits, a resize to 420 x 380 and back and a window mapped over
# the text and taken away erase nothing: every character drawn before is
# still there.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
step "Xvfb and openbox, then the program"
start_desktop
cd "$work"
# 26 notes: 4.3 s of tune.
printf 'abcdefghijklmnopqrstuvwxyz\n' >tonebell.txt
start_program
size=$(xwininfo -id "$main" | sed -n 's/.*Width: *//p; s/.*Height: *//p' | tr '\n' ' ')

# The console's pixels as ink (white) on nothing (black), below the menu
# bar, wherever the window manager has put the window.
ink() {
  info=$(xwininfo -id "$main")
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  import -window root "$work/$1.png"
  convert "$work/$1.png" -crop "370x320+${x}+$((y + 20))" +repage -colorspace gray -threshold 50% \
    -negate "$work/$1-ink.png"
}
count_ink() { convert "$work/$1-ink.png" -format "%[fx:int(w*h*mean+0.5)]" info:; }
# Ink of the first that the second lacks.
lost_ink() {
  convert "$work/$1-ink.png" "$work/$2-ink.png" -compose minus_src -composite \
    -format "%[fx:int(w*h*mean+0.5)]" info:
}
# A window of another program over the console's first rows, for a moment.
cover() {
  xmessage -geometry 240x60+$((main_x + 40))+$((main_y + 10)) cover >/dev/null 2>&1 &
  cover_pid=$!
  wait_for xdotool search --onlyvisible --name '^xmessage$'
  sleep 0.3
  kill "$cover_pid"
  wait "$cover_pid" 2>/dev/null || true
}
# Takes screenshot $1 until the test $2 holds of it, for 5 s at most: the
# program draws as it takes the window's events.
shoot_until() {
  for _ in $(seq 50); do
    ink "$1"
    eval "$2" && return 0
    sleep 0.1
  done
}
# Larger, then back to the size it had.
resize() {
  xdotool windowsize --sync "$main" 420 380
  sleep 0.3
  xdotool windowsize --sync "$main" $size
}

step "the idle console covered and uncovered"
shoot_until idle '[ "$(count_ink idle)" -gt 200 ]'
check "the hint is there" '[ "$(count_ink idle)" -gt 200 ]'
cover
# What lay at the left of the hint row was never covered.
blanked='[ "$(lost_ink idle uncovered)" -gt 100 ] && [ "$(count_ink uncovered)" -gt 10 ]'
shoot_until uncovered "$blanked"
check "uncovered while idle, the covered part of the hint is blank" "$blanked"

step "a Lecture, resized and covered"
xdotool key alt+g
sleep 0.5
xdotool key l
sleep 1
shoot_until playing '[ "$(count_ink playing)" -gt 50 ]'
check "the tune echoes" '[ "$(count_ink playing)" -gt 50 ]'
resize
cover
shoot_until after '[ "$(lost_ink playing after)" = 0 ]'
check "resized and uncovered while playing, no echoed character is lost" '[ "$(lost_ink playing after)" = 0 ]'
check "and the tune goes on echoing" '[ "$(count_ink after)" -gt "$(count_ink playing)" ]'
# Esc ends the line, and Esc again the final wait, which clears.
xdotool key Escape
sleep 0.5
xdotool key Escape

# Aide, Aide: the help text waits for a mouse button.
step "the help screen"
xdotool key alt+a
sleep 0.5
xdotool key a
shoot_until help '[ "$(count_ink help)" -gt 500 ]'
check "the help text is there" '[ "$(count_ink help)" -gt 500 ]'
resize
cover
shoot_until help-after '[ "$(lost_ink help help-after)" = 0 ]'
check "resized and uncovered while the help waits, none of its text is lost" '[ "$(lost_ink help help-after)" = 0 ]'
xdotool mousemove $((main_x + 100)) $((main_y + 200)) click 1

xdotool key alt+g f
wait_exit
check "Fin quits with status 0" '[ "$status" = 0 ]'
finish
