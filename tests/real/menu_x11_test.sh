#!/bin/sh
# The menu bar of the real program on Xvfb with openbox: Alt+G then F quits
# with status 0, and so do clicks on Général then on Fin; the open menu
# drops below its title and shows both items with their letters underlined.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
start_desktop
cd "$work"

# Whether an item's lowest row of ink is a line under its first letter
# only, apart from the letters above it: image, then the item's box.
underlined() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -threshold 50% txt:- |
    awk -F'[,: ]+' '
      NR > 1 && /#000000/ {
        x = $1; y = $2
        count[y]++
        if (!(y in left) || x < left[y]) left[y] = x
        if (!(y in right) || x > right[y]) right[y] = x
        if (y > low) low = y
      }
      END {
        # The text begins two letter widths in; one letter is at most 14 pixels wide.
        exit !(low > 0 && count[low] >= 4 && left[low] >= 10 && right[low] < 32 && !((low - 1) in count))
      }'
}

start_program
xdotool key alt+g f
wait_exit
check "Alt+G then F quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'

start_program
# Général is the first title, at the bar's left end.
xdotool mousemove $((main_x + 30)) $((main_y + 8)) click 1
menu_open() { [ -n "$(popups)" ]; }
wait_for menu_open || true
set -- $(popups | head -n 1) ""
check "a click on Général opens its menu" '[ -n "$1" ]'
if [ -n "$1" ]; then
  x=$2 y=$3 w=$4 h=$5
  check "the menu drops at the bar's left end, below it" '[ "$x" = "$main_x" ] && [ "$y" -gt "$main_y" ] && [ "$y" -lt $((main_y + 40)) ]'
  # A black line and a raised edge, then two items of the same height;
  # the items may be drawn a little after the menu shows.
  item=$(((h - 4) / 2))
  shown_underlined() {
    import -window root "$work/open.png"
    underlined "$work/open.png" $((x + 2)) $((y + 2 + $1 * item)) $((w - 4)) "$item"
  }
  check "Lecture shows its L underlined" 'wait_for shown_underlined 0'
  check "Fin shows its F underlined" 'wait_for shown_underlined 1'
  xdotool mousemove $((x + w / 2)) $((y + 2 + item + item / 2)) click 1
fi
wait_exit
check "a click on Fin quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'

finish
