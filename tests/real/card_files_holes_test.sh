#!/bin/sh
# What the card-file runs on PipeWire excuse: messages missing where the
# recording marks cycles the server skipped, and nothing else.
set -eu
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/card_files_lib.sh"

printf '90 61 7f\n80 61 00\n90 62 7f\n80 62 00\n' >"$work/expected.txt"
# name, the recording, and the holes excused ("-": none, the run fails)
while IFS='|' read -r name recording want; do
  printf "$recording" >"$work/recording.txt"
  got=$(xrun_holes "$work/expected.txt" "$work/recording.txt") || got=-
  check "$name: $want" '[ "$got" = "$want" ]'
done <<'EOF_CASES'
a hole after a mark|1 90 61 7f\n# xrun 5\n9 90 62 7f\n9 80 62 00\n|1
the last messages, the mark after them|1 90 61 7f\n2 80 61 00\n# xrun 5\n|2
a hole without a mark|1 90 61 7f\n9 90 62 7f\n9 80 62 00\n|-
a mark before the message ahead of the hole|# xrun 0\n1 90 61 7f\n9 90 62 7f\n9 80 62 00\n|-
a message twice|1 90 61 7f\n2 80 61 00\n2 80 61 00\n# xrun 5\n9 90 62 7f\n9 80 62 00\n|-
two messages swapped at a mark|1 90 61 7f\n# xrun 5\n9 90 62 7f\n9 80 61 00\n9 80 62 00\n|-
a changed message at a mark|1 90 61 7f\n# xrun 5\n9 80 61 01\n9 90 62 7f\n9 80 62 00\n|-
nothing missing|1 90 61 7f\n2 80 61 00\n# xrun 5\n9 90 62 7f\n9 80 62 00\n|-
EOF_CASES
finish
