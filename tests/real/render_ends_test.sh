#!/bin/sh
# How a render ends short of its file: a tune too long for a WAV is refused
# before anything is written, and an end signal in the middle of a render
# ends it by that signal; either way the old file is kept and no temporary
# is left, whether the temporary had a name or not. The bound on each run
# only checks that nothing hangs, and the time it took is printed.
set -eu
tonebell=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
cd "$work"

step "a card of a million notes to a WAV file that exists"
awk 'BEGIN { line = sprintf("%1000s", ""); gsub(/ /, "a", line); for (i = 0; i < 1000; i++) print line }' >million.txt
mkdir out
printf 'old\n' >out/tune.wav
"$tonebell" --render=out/tune.wav --card=million.txt >error.out 2>&1 &
render=$!
track "$render"
await_end "$render" 10
check "refused with status 3, no hang ($took)" '[ "$status" = 3 ]'
check "one line says why: $(cat error.out)" \
  '[ "$(wc -l <error.out)" = 1 ] && grep -q "the tune is longer than a WAV file holds (at most 6:45:43.886)" error.out'
check "the old file kept, nothing else in its folder ($(ls -A out))" \
  '[ "$(cat out/tune.wav)" = old ] && [ "$(ls -A out)" = tune.wav ]'

step "the same card to a MIDI file"
"$tonebell" --render=out/tune.mid --card=million.txt >error.out 2>&1 &
render=$!
track "$render"
await_end "$render" 60
check "written, status 0 ($took)" '[ "$status" = 0 ] && [ -s out/tune.mid ]'

# 20,800 notes, 57 min of tune: a render that is still writing when the
# signal comes, on any machine.
awk 'BEGIN { for (i = 0; i < 400; i++) print "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz" }' >long.txt
mkdir cut
printf 'old\n' >cut/tune.wav
# The render's temporary is open in cut/, named or not.
writing() { ls -l "/proc/$1/fd" | grep -q "$(pwd -P)/cut/"; }
# $1 the signal, $2 the status it ends with; the command line follows.
signal_render() {
  _signal=$1 _status=$2
  shift 2
  "$@" >error.out 2>&1 &
  render=$!
  track "$render"
  wait_alive "$render" writing "$render"
  kill -"$_signal" "$render"
  await_end "$render" 10
  check "SIG$_signal: ended by it, status $_status (status $status, after $took)" '[ "$status" = "$_status" ]'
  check "SIG$_signal: the old file as it was, no temporary ($(ls -A cut))" \
    '[ "$(cat cut/tune.wav)" = old ] && [ "$(ls -A cut)" = tune.wav ]'
}

for signal in TERM:143 HUP:129; do
  step "SIG${signal%:*} in the middle of a WAV render over an old file"
  signal_render "${signal%:*}" "${signal#*:}" "$tonebell" --render=cut/tune.wav --card=long.txt
done

# Without /proc the temporary cannot be made without a name: it has one all
# along, which the end must remove. A mount namespace of its own hides /proc
# from the program alone; a sanitized build cannot start without it.
hide_proc="mount -t tmpfs tonebell-no-proc /proc"
sanitized() { ldd "$tonebell" | grep -Eq 'lib[at]san'; }
if sanitized; then
  echo "skipped: the render whose temporary has a name (a sanitized build needs /proc)"
elif unshare --user --map-root-user --mount sh -c "$hide_proc" 2>/dev/null; then
  step "SIGTERM in the middle of a render whose temporary has a name"
  named() { ls -A cut | grep -q '^\.tonebell-.*\.tmp$'; }
  writing() { named; }
  signal_render TERM 143 unshare --user --map-root-user --mount sh -c \
    "$hide_proc && exec \"\$0\" --render=cut/tune.wav --card=long.txt" "$tonebell"
else
  echo "skipped: the render whose temporary has a name (no mount namespace to hide /proc in)"
fi

finish
