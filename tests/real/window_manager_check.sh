# The main window under the window manager $wm, on a screen with room for
# it: its frame at (10, 100), 400 x 400, the window inside less the frame's
# extents, the hint on screen, and a close asked of the window manager
# ending the program with status 0, also after Alt+G during a Lecture with
# the window minimized or hidden at once. Sourced by each window manager's
# test with wm and tonebell set.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/desktops_lib.sh"
cd "$work"

step "$wm and the window"
start_xvfb_sized 1024x768
start_window_manager "$wm"
started=$(date +%s%N)
start_program
echo "the window came in $((($(date +%s%N) - started) / 1000000)) ms"

frame=$(frame_of "$main")
check "$wm frames the window" '[ "$frame" != "$main" ]'
check "the frame lies at (10, 100), 400 x 400" '[ "$(outer_of "$frame")" = "10 100 400 400" ]'
extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
echo "frame extents: $extents"
read -r left right top bottom _ <<EXTENTS
$extents 0 0 0 0
EXTENTS
check "the window is the frame less its extents" \
  '[ "$(outer_of "$main")" = "$((10 + left)) $((100 + top)) $((400 - left - right)) $((400 - top - bottom))" ]'

step "the hint"
# Below the menu bar the first row holds the hint.
row_ink() { area_ink "$work/start.png" "$@"; }
top=$((main_y + 21))
for _ in $(seq 50); do
  import -window root "$work/start.png"
  [ "$(row_ink "$main_x" "$top" 250 20)" -gt 200 ] && break
  sleep 0.1
done
check "the hint is on screen" '[ "$(row_ink "$main_x" "$top" 250 20)" -gt 200 ]'

step "a close through $wm"
# _NET_CLOSE_WINDOW: the window manager asks the window to close.
wmctrl -i -c "$main"
wait_exit
check "a close through $wm ends the program with status 0" '[ "$status" = 0 ]'

# Alt+G reaches the program while a note sounds, and the window leaves the
# screen before the program takes the key (one key a note): the menu has no
# title on screen to open below and is left as on a click outside. The close
# asked meanwhile waits until the Lecture ends, on a click anywhere (a stop
# request), and the window is never shown again before then, so that the
# program takes Alt+G while it is away.
# 18 characters: 3 s of tune.
printf 'abcdefghijklmnopqr\n' >tonebell.txt
map_state() { xwininfo -id "$main" | grep -q "Map State: $1"; }
# As many stop requests as it takes, until the program has ended.
clicked_to_end() {
  xdotool mousemove 700 300 click 1
  ! alive "$program"
}
for way in minimized hidden; do
  step "Lecture, then Alt+G and the window $way at once"
  start_program
  xdotool key alt+g l
  wait_alive "$program" tune_playing
  xdotool key alt+g
  case $way in
    minimized) xdotool windowminimize "$main" ;;
    hidden) wmctrl -i -r "$main" -b add,hidden ;;
  esac
  wait_alive "$program" map_state IsUnMapped
  step "a close through $wm while the window is $way, then clicks"
  wmctrl -i -c "$main"
  wait_for clicked_to_end
  wait_exit
  check "Alt+G with the window $way, then a close: status 0 (status $status)" '[ "$status" = 0 ]'
done
finish
