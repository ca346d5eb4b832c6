#!/bin/sh
# Under tight limits no signal ends the program: what a limit leaves no room
# for is one line of the program's own on stderr, and the end a status the
# manual gives. A WAV rendered under ulimit -v 100000. A sanitized build
# reserves terabytes of address space at its start, so ulimit -v is left
# out there.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"

sanitized() { ldd "$tonebell" | grep -Eq 'lib[at]san'; }

# What the program said is one line of its own.
one_line() { [ "$(wc -l <"$1")" = 1 ] && grep -q '^tonebell: ' "$1"; }

# Runs the rest ($@) under the limit $1, ulimit's option and value.
limited() {
  _limit=$1
  shift
  ulimit $_limit && exec "$@"
}

cd "$work"
printf 'abcdefghijklmnopqrstuvwxyz\n' >tonebell.txt

if sanitized; then
  echo "skipped: ulimit -v, which a sanitized build cannot start under"
else
  step "a WAV rendered under ulimit -v 100000"
  status=0
  (limited "-v 100000" "$tonebell" --render="$work/tune.wav") >"$work/render.log" 2>&1 || status=$?
  check "written (0), or not for lack of memory (3): status $status" \
    '{ [ "$status" = 0 ] && [ ! -s "$work/render.log" ] && [ -s "$work/tune.wav" ]; } ||
     { [ "$status" = 3 ] && one_line "$work/render.log"; }'
  program_said "$work/render.log"
fi
finish
