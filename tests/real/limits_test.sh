#!/bin/sh
# Under tight limits no signal ends the program: what a limit leaves no room
# for is one line of the program's own on stderr, and the end a status the
# manual gives. A WAV rendered under ulimit -v 100000; the window under
# ulimit -v at three levels, from no room for the window to no room for the
# built-in synthesizer; a stack limit of 64 KiB; no thread to be had; a JACK
# server name longer than JACK takes. Which level leaves room for what
# depends on the machine's libraries: a run is checked for its end and its
# line, not for which part a level left out. A sanitized build reserves
# terabytes of address space at its start, so ulimit -v is left out there.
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

window_or_end() { ! alive "$program" || xdotool search --name "Vexalune : Tonebell 1" >/dev/null 2>&1; }

# The program as the command $@ starts it, in the current folder: it ends
# by itself, or opens its window, plays a Lecture when $lecture is yes, and
# ends on SIGTERM. Sets status, took, shown (yes when the window opened)
# and played.
under_limit() {
  "$@" >"$work/tonebell.log" 2>&1 &
  program=$!
  track $program
  wait_for window_or_end
  shown=no played=no
  if alive "$program"; then
    shown=yes
    main=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
    if [ "${lecture:-no}" = yes ] && wait_for focus "$main"; then
      xdotool key alt+g l
      wait_for tune_playing && played=yes
    fi
    kill -TERM "$program"
  fi
  wait_exit
  untrack $program
}

# The end of a run that opened its window or found no room for it.
check_run() {
  if [ "$shown" = yes ]; then
    check "$1: the window opens; SIGTERM ends it with status 0 (status $status, after $took)" '[ "$status" = 0 ]'
  else
    check "$1: no window, status 244 (status $status, after $took)" '[ "$status" = 244 ]'
  fi
  check "$1: it says so in one line" 'one_line "$work/tonebell.log"'
}

start_desktop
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

  for level in 50000 150000 300000; do
    step "the window under ulimit -v $level"
    under_limit limited "-v $level" "$tonebell"
    check_run "ulimit -v $level"
    program_said
  done
fi

step "the window under ulimit -s 64"
lecture=yes under_limit limited "-s 64" "$tonebell"
check "the window opens (status $status, after $took)" '[ "$shown" = yes ]'
check "a Lecture plays" '[ "$played" = yes ]'
check "SIGTERM ends it with status 0" '[ "$status" = 0 ]'

step "no thread to be had"
# One process allowed to the user: the program's own. Root may have any
# number, so there the program runs as nobody, from a copy nobody may run.
# The leak check at the end would need a thread of its own.
no_leak_check="${ASAN_OPTIONS:-}:detect_leaks=0"
if [ "$(id -u)" -eq 0 ]; then
  chmod 711 "$work"
  guest="$work/guest"
  mkdir "$guest"
  cp "$tonebell" tonebell.txt "$guest/"
  chmod 755 "$guest" "$guest/tonebell"
  chmod 644 "$guest/tonebell.txt"
  chown 65534:65534 "$guest"
  cd "$guest"
  under_limit env HOME="$guest" XDG_RUNTIME_DIR="$guest" XDG_CACHE_HOME="$guest" ASAN_OPTIONS="$no_leak_check" \
    setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --nproc=1:1 "$guest/tonebell"
  cd "$work"
else
  under_limit env ASAN_OPTIONS="$no_leak_check" prlimit --nproc=1:1 "$tonebell"
fi
check "the window opens (status $status, after $took)" '[ "$shown" = yes ]'
check "SIGTERM ends it with status 0" '[ "$status" = 0 ]'
check "one line says the outputs had no thread" \
  'one_line "$work/tonebell.log" && grep -q "cannot start a thread" "$work/tonebell.log"'
program_said

step "a JACK server name longer than JACK takes"
long=$(printf '%0500d' 0)
status=0
JACK_DEFAULT_SERVER=$long "$tonebell" --list-outputs >"$work/list.out" 2>"$work/list.err" || status=$?
check "--list-outputs lists (status $status) and says why JACK is missing" \
  '[ "$status" = 0 ] && [ -s "$work/list.out" ] && one_line "$work/list.err" && grep -q JACK_DEFAULT_SERVER "$work/list.err"'
program_said "$work/list.err"
status=0
JACK_DEFAULT_SERVER=$long "$tonebell" --output=jack:a:b >"$work/named.out" 2>&1 || status=$?
check "a jack: destination is not found: status 2 (status $status), saying why" \
  '[ "$status" = 2 ] && head -n 1 "$work/named.out" | grep -q "^tonebell: JACK_DEFAULT_SERVER"'
program_said "$work/named.out"
finish
