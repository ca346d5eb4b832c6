# The main window under the window manager $wm, on a screen with room for
# it: its frame at (10, 100), 400 x 400, the window inside less the frame's
# extents, the hint on screen, and a close asked of the window manager
# ending the program with status 0. Sourced by each window manager's test
# with wm and tonebell set.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/desktops_lib.sh"
cd "$work"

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

# Below the menu bar the first row holds the hint.
row_ink() { area_ink "$work/start.png" "$@"; }
top=$((main_y + 21))
for _ in $(seq 50); do
  import -window root "$work/start.png"
  [ "$(row_ink "$main_x" "$top" 250 20)" -gt 200 ] && break
  sleep 0.1
done
check "the hint is on screen" '[ "$(row_ink "$main_x" "$top" 250 20)" -gt 200 ]'

# _NET_CLOSE_WINDOW: the window manager asks the window to close.
wmctrl -i -c "$main"
wait_exit
check "a close through $wm ends the program with status 0" '[ "$status" = 0 ]'
finish
