#!/bin/sh
# The alert and the message boxes of the real program on Xvfb with openbox.
# The About box: an undecorated pop-up centred on the screen above the main
# window, light grey, closed by Return, the pixels under it back afterwards.
# Ctrl+Break while a tune plays: "Stop ?" with a caption strip; N goes on;
# Oui brings the fatal error box, whose OK ends the program with status 128.
# Alt+F4 while an alert is open, which openbox turns into a close of the
# main window, is ignored; once the alert has closed, it ends the program.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
start_desktop

cd "$work"
# One line of 104 characters: 17 s of tune.
printf 'abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\n' \
  >tonebell.txt
start_program
frame=$(xwininfo -id "$main" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')

# Waits for a pop-up to be there (shown) or not (gone), or for one other
# than $2 (another), then a moment for its drawing.
popup_is() {
  case $1 in
    shown) [ -n "$(popups)" ] ;;
    gone) [ -z "$(popups)" ] ;;
    another) [ -n "$(popups | grep -v "^$2 ")" ] ;;
  esac
}
await_popup() { wait_for popup_is "$@" && sleep 0.3; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
centred() {
  [ $((2 * $1 + $2 - $3)) -ge -1 ] && [ $((2 * $1 + $2 - $3)) -le 1 ]
}
stacking() {
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*$/\1/p' | grep -e "^$1\$" -e "^$frame\$" | tr '\n' ' '
}

# The About box, from the menu Aide.
import -window root "$work/before.png"
xdotool key alt+a
await_popup shown || true
xdotool key p
await_popup shown || true
set -- $(popups | head -n 1) ""
check "the About box is shown" '[ -n "$1" ]'
if [ -n "$1" ]; then
  id=$1 x=$2 y=$3 w=$4 h=$5
  import -window root "$work/open.png"
  check "the About box is centred" 'centred $x $w 640 && centred $y $h 480'
  check "the About box lies above the main window" '[ "$(stacking "$id")" = "$id $frame " ]'
  check "the About box has no title bar: the window manager leaves it alone" \
    '! xprop -root _NET_CLIENT_LIST | grep -q "$(printf "%#x" "$id")"'
  check "the About box says whose it is: its class, its main window, its name" \
    'xprop -id "$id" WM_CLASS | grep -q "\"tonebell\", \"Tonebell\"" &&
     [ "$(xprop -id "$id" WM_TRANSIENT_FOR | sed -n "s/.*window id # //p")" = "$(printf "%#x" "$main")" ] &&
     xprop -id "$id" _NET_WM_NAME | grep -q "Vexalune : Tonebell 1"'
  check "the About box is light grey inside its frame" \
    '[ "$(pixel "$work/open.png" $((x + 6)) $((y + 6)))" = "srgb(192,192,192)" ]'
  xdotool key Return
  check "Return closes the About box" 'await_popup gone'
  import -window root "$work/after.png"
  convert "$work/before.png" -crop "${w}x${h}+${x}+${y}" "$work/before-part.png"
  convert "$work/after.png" -crop "${w}x${h}+${x}+${y}" "$work/after-part.png"
  differing=$(compare -metric AE "$work/before-part.png" "$work/after-part.png" null: 2>&1 || true)
  check "the pixels under the About box are back" '[ "$differing" = "0" ]'
fi

# Lecture, then the break key held while the tune plays.
xdotool key alt+g l
wait_for tune_playing || true
xdotool keydown ctrl+Pause
await_popup shown || true
xdotool keyup ctrl+Pause
set -- $(popups | head -n 1) ""
check "Ctrl+Break brings up the question" '[ -n "$1" ]'
if [ -n "$1" ]; then
  id=$1 x=$2 y=$3 w=$4 h=$5
  import -window root "$work/question.png"
  check "the question is centred" 'centred $x $w 640 && centred $y $h 480'
  check "the question lies above the main window" '[ "$(stacking "$id")" = "$id $frame " ]'
  check "the question has a caption strip" \
    '[ "$(pixel "$work/question.png" $((x + w - 8)) $((y + 8)))" = "srgb(0,0,128)" ]'
  xdotool key n
  check "N answers the question" 'await_popup gone'
  check "the program goes on after N" 'kill -0 $program'

  xdotool keydown ctrl+Pause
  await_popup shown || true
  xdotool keyup ctrl+Pause
  question=$(popups | head -n 1 | cut -d' ' -f1)
  xdotool key Return
  check "Oui brings up the fatal error box" 'await_popup another "$question"'
  xdotool key Return
  wait_exit
  check "OK ends the program with status 128 (status $status, after $took)" '[ "$status" = 128 ]'
fi

# openbox takes Alt+F4 for the window it gave its focus, the main window,
# never the alert: the close it asks for while an alert is open is ignored,
# and once the alert has closed, Alt+F4 ends the program. A change of state
# asked of openbox afterwards, once seen, says it has sent its close.
above() { xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
openbox_caught_up() {
  wmctrl -i -r "$main" -b add,above
  wait_alive "$program" above
  wmctrl -i -r "$main" -b remove,above
  wait_alive "$program" sh -c "! xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
}
mkdir "$work/empty"
cd "$work/empty"
start_program
for alert in "the missing-file alert" "the About box"; do
  step "Alt+F4 on $alert, then Return"
  case $alert in
    the\ missing*) xdotool key alt+g l ;;
    *) xdotool key alt+a p ;;
  esac
  check "$alert is shown" 'wait_alive "$program" popup_is shown'
  xdotool key alt+F4
  openbox_caught_up
  check "$alert stays after Alt+F4" '[ -n "$(popups)" ]'
  xdotool key Return
  check "Return closes $alert" 'wait_alive "$program" popup_is gone'
done
step "the program goes on: the About box again"
xdotool key alt+a p
check "the program goes on after Alt+F4 on an alert: the About box opens again" \
  'wait_alive "$program" popup_is shown'
xdotool key Return
wait_alive "$program" popup_is gone
step "Alt+F4 with no alert"
xdotool key alt+F4
wait_exit
check "Alt+F4 once the alert has closed ends the program with status 0 (status $status, after $took)" \
  '[ "$status" = 0 ]'

finish
