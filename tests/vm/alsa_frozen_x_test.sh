#!/bin/sh
# A frozen X server holds no note on the ALSA sequencer, in the virtual
# machine. Xvfb stopped (SIGSTOP) for 20 s, 2 s into a tune of 250 notes,
# keeps the program's thread waiting on a flush of its echo while a note
# sounds: the note's end, queued with its note-on, ends it 265 ms after
# it, and the note-off that comes late is dropped. No note of the
# recording sounds longer than that, none is lost, and the note after the
# resume lasts its 165 ms, by the kernel's timestamps. The bounds only
# tell a hang; the times are printed.
set -eu
tonebell=$1
. "$(dirname "$0")/alsa_lib.sh"

start_desktop
start_alsa_recorder recorder "$work/recorded.txt"
in_tune_folder "$(printf 'abcdefghij%.0s' $(seq 25))"
export TONEBELL_OUTPUT=alsa:recorder
start_program
unset TONEBELL_OUTPUT

frozen_x_lecture "$work/recorded.txt"
finish
