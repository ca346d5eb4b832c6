#!/bin/sh
# A HiDPI desktop (Xft.dpi: 192) under openbox: everything twice as large.
# The frame is 800 x 800 at (20, 200), the hint's letters twice as tall as
# with TONEBELL_SCALE=1 on the same desktop, and Alt+G then a click on
# Lecture's item plays the tune.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/desktops_lib.sh"
cd "$work"
printf 'ab\n' >tonebell.txt

step "Xvfb at 192 dpi with openbox"
start_xvfb_sized 1280x1024
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
start_openbox

# How many rows of the first text row below the menu bar hold ink, once
# the hint is drawn (the bar is twice 20 pixels high at scale 2).
ink_height() {
  for _ in $(seq 50); do
    import -window root "$work/rows.png"
    height=$(convert "$work/rows.png" -crop "${3}x${4}+${1}+${2}" +repage -colorspace gray -threshold 50% txt:- |
      awk -F'[,: ]+' 'NR > 1 && /#000000/ { if (!seen || $2 < low) low = $2; if ($2 > high) high = $2; seen = 1 }
        END { print seen ? high - low + 1 : 0 }')
    [ "$height" -gt 4 ] && break
    sleep 0.1
  done
  echo "$height"
}
row_ink() { area_ink "$work/rows.png" "$@"; }

step "the program at scale 1"
export TONEBELL_SCALE=1
start_program
unset TONEBELL_SCALE
small=$(ink_height "$main_x" $((main_y + 20)) 300 16)
xdotool key alt+g f
wait_exit

step "the program at scale 2 from Xft.dpi"
start_program
frame=$(frame_of "$main")
check "the frame lies at (20, 200), 800 x 800" '[ "$(outer_of "$frame")" = "20 200 800 800" ]'
large=$(ink_height "$main_x" $((main_y + 40)) 600 32)
echo "the hint's letters: $small pixels high at scale 1, $large at scale 2"
# Hinted at each size, the ink may differ from twice by a pixel or two.
check "the hint's letters are twice as tall" '[ "$large" -ge $((2 * small - 3)) ] && [ "$large" -le $((2 * small + 3)) ]'

# Général's menu drops below its title; Lecture is its first item.
step "the menu at scale 2"
xdotool key alt+g
for _ in $(seq 50); do
  [ -n "$(popups)" ] && break
  sleep 0.1
done
set -- $(popups | head -n 1) ""
check "Alt+G opens the menu" '[ -n "$1" ]'
if [ -n "$1" ]; then
  x=$2 y=$3 w=$4 h=$5
  xdotool mousemove $((x + w / 2)) $((y + h / 4)) click 1
  # "ab" echoed over the cleared hint, in the first two rows: a little ink
  # at their start, none beyond.
  played() {
    [ "$(row_ink "$main_x" $((main_y + 40)) 60 64)" -gt 20 ] && [ "$(row_ink $((main_x + 100)) $((main_y + 40)) 500 64)" = 0 ]
  }
  for _ in $(seq 50); do
    import -window root "$work/rows.png"
    played && break
    sleep 0.1
  done
  check "the click on Lecture plays the tune" played
fi
xdotool key Escape
xdotool key alt+F4
wait_exit
check "the window manager's close ends it with status 0" '[ "$status" = 0 ]'
finish
