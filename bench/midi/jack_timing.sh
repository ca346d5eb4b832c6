#!/bin/sh
# Note spacing at a JACK client, at a short and a long period.
#   bench/midi/jack_timing.sh BUILD_DIR [notes]
set -eu
build=${1:?usage: jack_timing.sh BUILD_DIR [notes]}
notes=${2:-200}
status=0
for period in 64 1024; do
  (
    . "$(dirname "$0")/../../tests/midi/servers.sh"
    start_jack "$period"
    "$build/bench/midi/jack_timing" "$notes"
  ) || status=1
done
exit $status
