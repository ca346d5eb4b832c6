#!/bin/sh
# The All Notes Off that a new JACK link gets first goes on the channel of
# the notes: with --channel=10, a link made once the notes have sounded
# gets it on channel 10, where a note an earlier link's end cut off would
# sound; a link made before any note gets it on channel 1. The bounds only
# tell a hang.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 64 sync
in_tune_folder "abc"
first_of() { recorded "$work/$1.txt" | head -n 1; }

step "linked before any note"
start_recorder first "$work/first.txt"
export TONEBELL_OUTPUT=jack:first:input TONEBELL_CHANNEL=10
start_program
unset TONEBELL_OUTPUT TONEBELL_CHANNEL
check "the link's first message is All Notes Off on channel 1 ($(eventually '[ -n "$(first_of first)" ]' || true; first_of first))" \
  '[ "$(first_of first)" = "b0 7b 00" ]'

step "a Lecture on channel 10, then a second link"
lecture 1.5
check "the Lecture went out on channel 10" 'recorded "$work/first.txt" | grep -qx "99 61 7f"'
start_recorder second "$work/second.txt"
jack_connect Tonebell:Tonebell second:input
check "the second link's first message is All Notes Off on channel 10 ($(eventually '[ -n "$(first_of second)" ]' || true; first_of second))" \
  '[ "$(first_of second)" = "b9 7b 00" ]'
quit_quietly
finish
