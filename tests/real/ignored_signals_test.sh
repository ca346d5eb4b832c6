#!/bin/sh
# A signal ignored when the program started stays ignored, as for every
# interactive program: SIGHUP under nohup, SIGINT for a command that a
# script starts with &; in the window and with --render alike. The signals
# not ignored end it as before: the window with status 0, a render by the
# signal with nothing left of its file.
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
start_desktop
cd "$work"
printf 'abcdefghijklmnopqrstuvwxyz\n' >tonebell.txt

# The window: after the ignored signals a Lecture plays, which the program
# could not start had one of them been taken as the end (a signal is
# handled before the program runs on).
for way in nohup "a script's &"; do
  case $way in
    nohup) launch=nohup ignored="HUP INT" ending=TERM ;;
    *) launch="" ignored=INT ending=HUP ;;
  esac
  names="SIG$(echo "$ignored" | sed 's/ / and SIG/')"
  step "the window under $way: $names"
  start_program
  for signal in $ignored; do kill -"$signal" "$program"; done
  xdotool key alt+g l
  check "the window under $way: a Lecture after $names" 'wait_alive "$program" tune_playing'
  step "the window under $way: SIG$ending"
  kill -"$ending" "$program"
  wait_exit
  check "the window under $way: SIG$ending ends it with status 0 (status $status, after $took)" \
    '[ "$status" = 0 ]'
done
launch="env --default-signal=INT"

# A render of 800 notes (2 min of tune), long enough for the signals to
# come while it writes: its temporary is open in out/, named or not.
awk 'BEGIN { for (i = 0; i < 16; i++) print "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx" }' >long.txt
mkdir out
longer() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
writing() { ls -l "/proc/$1/fd" | grep -q "$(pwd -P)/out/"; }
for ending in none TERM; do
  step "a render under nohup and a script's &: SIGHUP and SIGINT, then $ending"
  nohup "$tonebell" --render=out/long.wav --card=long.txt >render.out 2>&1 &
  render=$!
  wait_alive "$render" writing "$render"
  kill -HUP "$render"
  kill -INT "$render"
  [ "$ending" = none ] || kill -"$ending" "$render"
  status=0
  wait "$render" || status=$?
  if [ "$ending" = none ]; then
    check "a render goes on after SIGHUP and SIGINT: status 0, the WAV whole, 136 s (status $status)" \
      '[ "$status" = 0 ] && [ ! -s render.out ] && longer "$(soxi -D out/long.wav)" 136'
    rm out/long.wav
  else
    check "SIGTERM still ends a render: status 143, nothing left ($(ls -A out))" \
      '[ "$status" = 143 ] && [ -z "$(ls -A out)" ]'
  fi
done
finish
