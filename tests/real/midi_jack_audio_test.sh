#!/bin/sh
# With JACK and no PulseAudio, the built-in synthesizer plays through the
# program's own client: Tonebell:left and Tonebell:right, connected to the
# system's playback at first and then as the user routes them, for the
# program's whole life, idle or playing.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"

start_desktop
start_jack 64
in_tune_folder "abc"
routing() { jack_lsp -c Tonebell: | grep -v "^Tonebell:Tonebell$" | tr -d ' \n'; }
start_program
check "the audio ports are there, connected to the playback ports" \
  'eventually "[ \"\$(routing)\" = Tonebell:leftsystem:playback_1Tonebell:rightsystem:playback_2 ]"'
jack_disconnect Tonebell:left system:playback_1
jack_disconnect Tonebell:right system:playback_2
jack_connect Tonebell:left system:playback_2
lecture 1.5
sleep 5
check "after a Lecture and 5 s idle, they keep the user's routing ($(routing))" \
  '[ "$(routing)" = "Tonebell:leftsystem:playback_2Tonebell:right" ]'
quit_by_menu
check "Fin ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
finish
