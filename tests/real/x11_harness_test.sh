#!/bin/sh
# The shared harness of these tests: Xvfb with openbox, JACK and PulseAudio
# start private and answer; no sound server starts unasked; and once the
# script that started them ends, every process and the folder are gone, and
# so is every trace of its JACK server.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

record="$work/record"
status=0
sh -eu -c '
  . "$1/lib.sh"
  echo "$work" >"$2"
  if jack_lsp >/dev/null 2>&1 || pactl info >/dev/null 2>&1; then exit 3; fi
  start_desktop
  start_jack
  start_pulse
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
  jack_lsp | grep -qx system:playback_1
  [ "$(pactl get-default-sink)" = tonebell_null ]
  echo "$pids" >>"$2"
  echo "${DISPLAY#:}" >>"$2"
  echo "$JACK_DEFAULT_SERVER" >>"$2"
  stat -c %i "/tmp/.X11-unix/X${DISPLAY#:}" >>"$2"
' harness "$here" "$record" || status=$?
check "no sound server answers before one is started" '[ "$status" != 3 ]'
check "the X server, openbox, JACK and PulseAudio start and answer" '[ "$status" = 0 ]'
check "four servers were started" '[ "$(sed -n 2p "$record" | wc -w)" = 4 ]'
gone() {
  for pid in $(sed -n 2p "$record"); do
    ! kill -0 "$pid" 2>/dev/null || return 1
  done
}
check "all of them are gone afterwards" gone
check "and so is the private folder" '[ ! -e "$(sed -n 1p "$record")" ]'
# Tests side by side may start a new server on the number at once: its
# socket is another file.
socket_gone() {
  socket="/tmp/.X11-unix/X$(sed -n 3p "$record")"
  [ ! -e "$socket" ] || [ "$(stat -c %i "$socket" 2>/dev/null)" != "$(sed -n 5p "$record")" ]
}
check "and the display's socket" socket_gone
jack_server=$(sed -n 4p "$record")
check "and the JACK server's slot in JACK's registry" \
  '! grep -aq "jack-$(id -u):$jack_server:" /dev/shm/jack-shm-registry 2>/dev/null'
check "and its files in /dev/shm" '! ls /dev/shm | grep -q -e "^jack_${jack_server}_" -e "^jack_sem\.$(id -u)_${jack_server}_"'
finish
