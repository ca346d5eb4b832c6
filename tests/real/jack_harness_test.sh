#!/bin/sh
# The harness leaves no JACK server behind. Twenty servers of names of their
# own, one after another, each with a client connected when it ends (the
# case where jackd can die of SIGPIPE during its shutdown), every second one
# killed with SIGKILL: each time neither its slot in JACK's registry of 8
# nor a file of it in /dev/shm is left, and a fresh server starts at the end.
# The slots of servers whose harness was killed are taken back.
set -eu
. "$(dirname "$0")/lib.sh"

uid=$(id -u)
registry=/dev/shm/jack-shm-registry
# Whether the registry or /dev/shm still holds anything of the server $1.
traces() {
  grep -aq "jack-$uid:$1:" "$registry" 2>/dev/null && return 0
  ls /dev/shm | grep -q -e "^jack_$1_" -e "^jack_sem\.${uid}_$1_"
}

base=$JACK_DEFAULT_SERVER
left=""
for i in $(seq 20); do
  export JACK_DEFAULT_SERVER="$base-$i"
  start_jack 256
  start_recorder client "$work/recorded.txt"
  if [ $((i % 2)) = 0 ]; then
    kill -KILL "$jack_pid"
    await_end "$jack_pid"
  fi
  stop_jack
  stop_recorder "$recorder_pid" || true
  clean_jack
  if traces "$JACK_DEFAULT_SERVER"; then left="$left $i"; fi
done
check "no server left a trace (left by:${left:- none})" '[ -z "$left" ]'

# A harness killed before its cleanup: the next harness to start a server
# takes back the slot of a server named after a harness that has ended,
# and leaves the slot of one whose harness runs.
sh -c 'exit 0' &
ended=$!
wait "$ended" || true
sleep 600 &
live=$!
track $live
for owner in "$ended" "$live"; do
  export JACK_DEFAULT_SERVER="tonebell-$owner"
  start_jack 256
  kill -KILL "$jack_pid"
  await_end "$jack_pid"
  untrack "$jack_pid"
done
export JACK_DEFAULT_SERVER="$base-next"
start_jack 256
check "a server whose harness ended leaves no trace" "! traces tonebell-$ended"
check "a server whose harness runs keeps its slot" "traces tonebell-$live"
stop_jack
"$harness_tools/jack_server_cleanup" "tonebell-$live" >&2

export JACK_DEFAULT_SERVER="$base-fresh"
check "a fresh server starts afterwards" 'start_jack 256 && jack_lsp | grep -qx system:playback_1'
finish
