#!/bin/sh
# --list-outputs against a JACK server: a destination named with --output
# or TONEBELL_OUTPUT is looked for as a start looks for it, and one that is
# not there ends with one line and status 2; a server that does not answer
# (stopped) costs its lines, and the list still comes.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"

start_jack
start_recorder recorder "$work/recorded.txt"
cd "$work"

# The program in the background, waited for as a check that nothing hangs;
# sets status and took.
list() {
  "$@" >"$work/list.out" 2>"$work/list.err" &
  await_end $!
}
# The same where the server runs: run again, 5 times at most, while the
# program says the server did not answer within its bound (1.5 s), which a
# machine busy enough can cost and which is not what these checks are of.
list_answered() {
  for _ in 1 2 3 4 5; do
    list "$@"
    grep -q -e "does not answer" -e "did not answer" "$work/list.err" || return 0
    echo "the JACK server did not answer the program within its bound on this busy machine; again"
  done
}
# What the program said, beside a failed check.
failure_context() {
  echo "the program's stderr:"
  cat "$work/list.err"
  jackd_said
}

list_answered "$tonebell" --list-outputs --output=jack:recorder:input
check "a destination that is there: status 0 (status $status, after $took), the list" \
  '[ "$status" = 0 ] && grep -q "^  jack:recorder:input " "$work/list.out" && [ ! -s "$work/list.err" ]'

for how in option variable; do
  if [ $how = option ]; then
    list_answered "$tonebell" --list-outputs --output=jack:nobody:nothing
  else
    list_answered env TONEBELL_OUTPUT=jack:nobody:nothing "$tonebell" --list-outputs
  fi
  check "by the $how, a destination that is not there: status 2 (status $status, after $took), no list" \
    '[ "$status" = 2 ] && [ ! -s "$work/list.out" ]'
  check "... one line, then where help is" \
    '[ "$(sed -n 1p "$work/list.err")" = "tonebell: no JACK MIDI input nobody:nothing" ] &&
     sed -n 2p "$work/list.err" | grep -qx "Try .tonebell --help. for more information\." &&
     [ "$(wc -l <"$work/list.err")" = 2 ]'
done

kill -STOP "$jack_pid"
list "$tonebell" --list-outputs
kill -CONT "$jack_pid"
check "a stopped server: the list all the same, status 0 (status $status, after $took)" \
  '[ "$status" = 0 ] && grep -q "^. none " "$work/list.out"'
check "... and a line saying a server did not answer" 'grep -q "did not answer" "$work/list.err"'
finish
