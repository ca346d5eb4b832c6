#!/bin/sh
# Started with stderr closed (tonebell 2>&-), the program takes /dev/null
# for it before anything opens: the X connection gets a descriptor of its
# own, and a line for stderr never goes into it. A fatal error's box shows
# and ends the program with its status; at idle SIGTERM ends it with 0.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"

start_desktop
mkdir "$work/tune"
cd "$work/tune"
printf 'ab\ncd' >tonebell.txt

# The program with stderr closed, once its window shows; sets program.
start_closed() {
  "$tonebell" >"$work/tonebell.log" 2>&- &
  program=$!
  track $program
  wait_alive $program xdotool search --name "Vexalune : Tonebell 1"
  main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
  wait_for focus "$main"
}

start_closed
check "its stderr is /dev/null ($(readlink "/proc/$program/fd/2"))" \
  '[ "$(readlink "/proc/$program/fd/2")" = /dev/null ]'
xdotool key alt+g l
check "a last line without line end: the fatal error box shows" \
  'wait_alive $program xdotool search --name "^Erreur$"'
xdotool key Return
wait_exit
check "Return ends the program with status 62 (status $status, after $took)" '[ "$status" = 62 ]'

printf 'ab\n' >tonebell.txt
start_closed
kill -TERM "$program"
wait_exit
check "at idle SIGTERM ends it with status 0 (status $status, after $took)" '[ "$status" = 0 ]'
check "nothing went to stdout" '[ ! -s "$work/tonebell.log" ]'
finish
