# The real program's harness, where tests/real/midi_lib.sh looks for it
# beside the test that sources it.
. "$(dirname "$0")/../real/lib.sh"
