#!/bin/sh
# The vertical scroll bar's thumb of the real program on Xvfb with openbox
# follows the pointer that drags it: 30 pixels down moves it by 30, 1
# pixel by at most 1.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
start_desktop
cd "$work"
start_program

# The bar is the last 16 columns of the window, below the 20 pixels of the
# menu bar; its thumb's top edge is the first white pixel down its middle.
column=$((main_x + 398 - 8))
thumb_top() {
  import -window root "$work/bar.png"
  convert "$work/bar.png" -crop "1x120+${column}+${main_y}" +repage txt:- |
    awk -F'[,: ]+' 'NR > 1 && /#FFFFFF/ && $2 > 20 { print $2; exit }'
}
# Moves the held pointer to row $1 of the screen, and gives where the thumb
# is once it has moved from $2, or has stood still for 5 s. A move made
# before the press is taken is not part of the drag, so it is made again.
drag_to() {
  for _ in $(seq 50); do
    xdotool mousemove "$column" $(($1 - 1)) mousemove "$column" "$1"
    moved=$(thumb_top)
    [ "$moved" != "$2" ] && break
    sleep 0.1
  done
  echo "$moved"
}
at=$(thumb_top)
echo "the thumb's top at $at"
grab=$((main_y + at + 8))
xdotool mousemove "$column" "$grab" mousedown 1
thirty=$(drag_to $((grab + 30)) "$at")
one=$(drag_to $((grab + 1)) "$thirty")
xdotool mouseup 1
echo "dragged 30 pixels: at $thirty; 1 pixel: at $one"
check "dragged 30 pixels, the thumb moves by 30" '[ "$thirty" -ge $((at + 29)) ] && [ "$thirty" -le $((at + 30)) ]'
check "dragged 1 pixel, the thumb moves by at most 1" '[ "$one" -ge "$at" ] && [ "$one" -le $((at + 1)) ]'

xdotool key alt+g f
wait_exit
check "Fin quits with status 0" '[ "$status" = 0 ]'
finish
