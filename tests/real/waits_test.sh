#!/bin/sh
# The waits of the real program on Xvfb with openbox: a press anywhere on
# the screen, however short, ends the help screen and the wait after the
# last line, ten times out of ten.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
step "Xvfb, openbox and the program"
start_desktop
cd "$work"
printf 'a\n' >tonebell.txt
start_program

# Ink in the client area below the menu bar, from a fresh screenshot.
ink() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "370x300+${main_x}+$((main_y + 21))" +repage -colorspace gray \
    -threshold 50% -format "%[fx:int(w*h*(1-mean)+0.5)]" info:
}
# Waits up to 20 s for the ink to pass (more) or fall below (less) a count.
await_ink() {
  for _ in $(seq 200); do
    n=$(ink)
    if [ "$1" = more ] && [ "$n" -gt "$2" ]; then return 0; fi
    if [ "$1" = less ] && [ "$n" -lt "$2" ]; then return 0; fi
    sleep 0.1
  done
  echo "the ink stayed at $n" >&2
  return 1
}
# A press of about a millisecond on the bare desktop, outside our window.
tap_outside() {
  xdotool mousemove 600 400 mousedown 1 mouseup 1
}
focus_program() {
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
}

step "ten help screens ended by a press outside"
ended=0
for round in $(seq 10); do
  focus_program
  xdotool key alt+a a
  await_ink more 3000 || break
  tap_outside
  await_ink less 1 || break
  ended=$((ended + 1))
done
check "a short press outside ends the help screen ($ended of 10)" '[ "$ended" = 10 ]'

step "ten final waits ended by a press outside"
ended=0
for round in $(seq 10); do
  focus_program
  xdotool key alt+g l
  # The echo of the one note stays until the final wait ends.
  await_ink more 20 || break
  sleep 0.3
  tap_outside
  await_ink less 1 || break
  ended=$((ended + 1))
done
check "a short press outside ends the wait after the last line ($ended of 10)" '[ "$ended" = 10 ]'

step "Fin"
focus_program
xdotool key alt+g f
wait_exit
check "the program quits as usual afterwards" '[ "$status" = 0 ]'
finish
