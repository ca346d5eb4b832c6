#!/bin/sh
# The vertical scroll bar's thumb of the real program on Xvfb with openbox
# follows the pointer that drags it: 1 pixel down moves it by at most 1
# pixel, 30 pixels by 30.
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
at=$(thumb_top)
echo "the thumb's top at $at"
grab=$((main_y + at + 8))
xdotool mousemove "$column" "$grab" mousedown 1
sleep 0.3
xdotool mousemove "$column" $((grab + 1))
sleep 0.3
one=$(thumb_top)
xdotool mousemove "$column" $((grab + 30))
sleep 0.3
thirty=$(thumb_top)
xdotool mouseup 1
echo "dragged 1 pixel: at $one; 30 pixels: at $thirty"
check "dragged 1 pixel, the thumb moves by at most 1" '[ "$one" -ge "$at" ] && [ "$one" -le $((at + 1)) ]'
check "dragged 30 pixels, the thumb moves by 30" '[ "$thirty" -ge $((at + 29)) ] && [ "$thirty" -le $((at + 30)) ]'

xdotool key alt+g f
wait_exit
check "Fin quits with status 0" '[ "$status" = 0 ]'
finish
