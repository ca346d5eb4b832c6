#!/bin/sh
# Latency of the built-in synthesizer: from the send until a PulseAudio null
# sink mixes the note's first samples.
#   bench/midi/synth_latency.sh BUILD_DIR [notes]
set -eu
build=${1:?usage: synth_latency.sh BUILD_DIR [notes]}
. "$(dirname "$0")/../../tests/midi/servers.sh"
start_pulse
"$build/bench/midi/synth_latency" tonebell_null.monitor "${2:-20}"
