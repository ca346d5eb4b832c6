#!/bin/sh
# The musician's options on the real program, with --render: each option
# and its variable give the same file; a bad value is a usage error, two
# lines and status 2, naming the range; a render on a terminal says in one
# line what it wrote, and says nothing to a script; a card named with
# --card names the MIDI file's track; --help and --list-outputs show them.
set -eu
tonebell=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
dump="$BUILD_DIR/tests/render/smf_dump"
cd "$work"
printf 'Ab\351,"do,re"\r\nmi fa\n' >tonebell.txt

step "each option and its variable"
"$tonebell" --render=options.mid --program=1 --channel=10 --note-length=100 --transpose=-24
TONEBELL_PROGRAM=1 TONEBELL_CHANNEL=10 TONEBELL_NOTE_LENGTH=100 TONEBELL_TRANSPOSE=-24 "$tonebell" --render=variables.mid
check "the same file" 'cmp -s options.mid variables.mid'
check "program 1 on channel 10, 100 ms, two octaves down: $("$dump" options.mid | head -n 3 | tr '\n' ';')" \
  '[ "$("$dump" options.mid | head -n 3 | tr "\n" ";")" = "0 C9 00;0 99 29 7F;100 89 29 00;" ]'
TONEBELL_CHANNEL=10 "$tonebell" --render=option-wins.mid --channel=1
"$tonebell" --render=default.mid
check "an option wins over its variable" 'cmp -s option-wins.mid default.mid'
"$tonebell" --render=own.mid --program=none
check "--program=none: no program change ($("$dump" own.mid | grep -c ' C' || true))" '! "$dump" own.mid | grep -q " C"'

step "bad values"
for bad in --program=0 --program=129 --channel=17 --note-length=19 --note-length=2001 --transpose=128 "--transpose=-1.5"; do
  status=0
  "$tonebell" --render=bad.mid "$bad" >bad.out 2>&1 || status=$?
  check "$bad: status 2, \"$(head -n 1 bad.out)\"" \
    '[ "$status" = 2 ] && [ "$(wc -l <bad.out)" = 2 ] && grep -q " from -\{0,1\}[0-9]* to [0-9]*" bad.out && [ ! -e bad.mid ]'
done
status=0
TONEBELL_NOTE_LENGTH=long "$tonebell" >bad.out 2>&1 || status=$?
check "a bad variable, before any window: status 2, \"$(head -n 1 bad.out)\"" \
  '[ "$status" = 2 ] && grep -qx "tonebell: TONEBELL_NOTE_LENGTH: not a length from 20 to 2000 ms: \"long\"" bad.out'

step "what a render says"
for name in said.mid said.wav said.svg; do
  script -qec "\"$tonebell\" --render=$name" /dev/null | tr -d '\r' >said.out
  check "on a terminal: \"$(cat said.out)\"" \
    '[ "$(cat said.out)" = "tonebell: \"$name\" written: 13 notes, 0:02.145" ] && [ -s "$name" ]'
  "$tonebell" --render="$name" >said.out 2>&1
  check "to a script: nothing" '[ ! -s said.out ]'
done

step "the track's name"
cp tonebell.txt "Ma chanson.txt"
"$tonebell" --render=named.mid --card="Ma chanson.txt"
check "--card names the track" 'grep -q "Ma chanson.txt" named.mid'
check "... and tonebell.txt of the folder none" '! grep -q "tonebell" default.mid'

step "--help and --list-outputs"
"$tonebell" --help >help.out
for option in --program=N --channel=N --note-length=MS --transpose=N TONEBELL_PROGRAM; do
  check "--help shows $option" 'grep -q -- "$option" help.out'
done
"$tonebell" --list-outputs >list.out 2>&1 &
await_end $!
check "--list-outputs without a note option: destinations only (status $status, after $took)" \
  '[ "$status" = 0 ] && ! grep -q "notes" list.out'
TONEBELL_PROGRAM=1 "$tonebell" --list-outputs --channel=10 >list.out 2>&1 &
await_end $!
check "... with one, how the notes are played (status $status, after $took): $(tail -n 1 list.out)" \
  '[ "$status" = 0 ] && [ "$(tail -n 1 list.out)" = "The notes: program 1 on channel 10, 165 ms a note" ]'
finish
