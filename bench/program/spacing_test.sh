#!/bin/sh
# spacing against recordings worked out by hand, at 48 kHz, note-offs and a
# program change among the note-ons:
# - "Hello!" with the second l lost: note-ons at 0, 165, 331, 660 and
#   827 ms, the frames wrapping past 2^32 on the way;
# - "abc" with a gap of 330 ms that loses nothing: one late step;
# - "abc" on time, its latency read by a log of JACK's clock.
#   spacing_test.sh SPACING
set -eu
spacing=${1:?usage: spacing_test.sh SPACING}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# Writes the recording of the note-ons "$2" (hex note@ms ...) from the frame $1.
record() {
  echo "$2" | awk -v base="$1" '{
    print "# rate 48000 period 64"
    printf "%.0f c0 0e\n", base
    for (i = 1; i <= NF; i++) {
      split($i, on, "@")
      f = (base + on[2] * 48) % 4294967296
      printf "%.0f 90 %s 7f\n%.0f 80 %s 00\n", f, on[1], (f + 7900) % 4294967296, on[1]
    }
  }' >"$dir/recording"
}

# The tune $1, the recording's start $2 and note-ons $3, the expected output $4.
check() {
  printf '%s\n' "$1" >"$dir/tune"
  record "$2" "$3"
  got=$("$spacing" "$dir/recording" "$dir/tune" | tr '\n' ' ')
  if [ "$got" != "$4 " ]; then
    echo "FAILED: $1: $got"
    echo "   instead of $4"
    failures=$((failures + 1))
  fi
}

check 'Hello!' 4294957296 '48@0 65@165 6c@331 6f@660 21@827' \
  'notes 5 first 4294957296 lost 1 gaps 3 mean 1.000 p50 1.000 p99 2.000 max 2.000 drift +0.4000 late +2.0 last20 165.400 steps 5'
check 'abc' 1000 '61@0 62@330 63@495' \
  'notes 3 first 1000 lost 0 gaps 2 mean 82.500 p50 0.000 p99 165.000 max 165.000 drift +82.5000 late +165.0 last20 247.500 steps 2'

# Latency against a start at 5 s on JACK's clock, frame 1000: on time by
# the first reading of the clock, 1 ms late each by the second, which says
# the server dropped 1 ms from its frames after the first note.
printf 'abc\n' >"$dir/tune"
record 1000 '61@0 62@165 63@330'
printf '1000 5000000\n8872 5165000\n' >"$dir/clock"
got=$("$spacing" "$dir/recording" "$dir/tune" 5000000 "$dir/clock" | grep '^latency' | tr '\n' ' ')
if [ "$got" != "latency_mean 0.667 latency_max 1.000 " ]; then
  echo "FAILED: latency: $got"
  failures=$((failures + 1))
fi

# A note the tune does not hold next, and a single note-on, are refused.
for ons in '61@0 7a@165' '61@0'; do
  printf 'abc\n' >"$dir/tune"
  record 0 "$ons"
  if "$spacing" "$dir/recording" "$dir/tune" >/dev/null 2>&1; then
    echo "FAILED: $ons gave a spacing"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "all passed"
