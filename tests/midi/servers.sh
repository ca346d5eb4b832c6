# Private servers for the MIDI benchmarks (bench/midi); source it, then call
# start_jack PERIOD, start_pulse, start_desktop as needed. It is the harness
# of the real-program tests, tests/real/lib.sh, which see: everything
# started is stopped when the script exits, the last started first (track
# the pid of each client you start), and what the servers leave is removed.
# midi_dir is its private folder.
for _lib in "$(dirname "$0")/../../tests/real/lib.sh" "$(dirname "$0")/../real/lib.sh" "$(dirname "$0")/lib.sh"; do
  [ -f "$_lib" ] && break
done
. "$_lib"
midi_dir=$work
