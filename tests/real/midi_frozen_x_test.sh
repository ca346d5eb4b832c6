#!/bin/sh
# A frozen X server holds no note. Xvfb stopped (SIGSTOP) for 20 s, 2 s
# into a tune of 250 notes, keeps the program's thread waiting on a flush
# of its echo while a note sounds: the JACK output ends that note itself,
# 265 ms after its note-on, and drops the note-off that comes late. No
# note of the recording sounds longer than that, none is lost, and the
# note after the resume lasts its 165 ms. Times by the frames of a lossless
# recording on jackd in synchronous mode, period 1024 (a lead of 23 ms).
# The bounds only tell a hang; the times are printed.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 1024 sync
start_recorder recorder "$work/recorded.txt"
in_tune_folder "$(printf 'abcdefghij%.0s' $(seq 25))"
export TONEBELL_OUTPUT=jack:recorder:input
start_program
unset TONEBELL_OUTPUT

frozen_x_lecture "$work/recorded.txt"
finish
