#!/bin/sh
# missed_rows.sh on a table shaped as bench/run and bench/alsa/run write
# it: each missed row named by its section, heading and the row it comes
# under (the last less indented), so that two rows of one label in
# different places ("max" of the spacing and of the latency) stay apart,
# and a row after a deeper one comes under its own; met rows and goal-less
# rows are not named; a table with nothing missed names nothing.
#   missed_rows_test.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

cat >"$dir/table" <<'EOF_TABLE'

Tonebell benchmark, 2027-01-04 02:00 UTC
ours: the program; limit: notes placed by frame

JACK at 32 frames, no load: 512 gaps of ours; 3 late cycles of the server, which dropped 0.1 ms from its frames
                                                ours   same lead   ours/lead      native      RtMidi       limit   goal                   result
  spacing error: mean                       0.012 ms    0.011 ms        1.09    0.039 ms    0.421 ms    0.000 ms
    p99                                     0.083 ms    0.083 ms        1.00    0.208 ms    1.000 ms    0.000 ms   <= 1 frame             MISSED
    max                                     0.333 ms    0.333 ms        1.00    0.396 ms    1.000 ms    0.000 ms   <= 2 frames            met
  latency: mean                             3.339 ms    3.332 ms        1.00    1.500 ms   62.505 ms           -   <= 3.17 ms             met
    max                                     4.396 ms    3.354 ms        1.01    1.854 ms  128.125 ms           -   <= 3.67 ms             MISSED
  CPU playing, % of a core (median of 3)     3.497 %     3.591 %        0.97     3.713 %     3.458 %     3.488 %
    main thread, a note                       194 us       50 us        3.88       62 us       53 us       84 us
      the echo's floor: draw, flush, sleep      129 us                    1.50                                       ours <= 1.5 x it       met
      ours beyond a lean echo                    40 us                                                               <= 15 us               MISSED
    lead and native's mean + echo floor                  3.731 %        0.94                                       <= 1.1 x it            MISSED

JACK at 32 frames, 15 busy processes: 512 gaps of ours; 9 late cycles of the server, which dropped 0.4 ms from its frames
                                                ours   same lead   ours/lead      native      RtMidi       limit   goal                   result
  spacing error: mean                       0.012 ms    0.011 ms        1.09    0.039 ms    0.421 ms    0.000 ms
    max                                     0.833 ms    0.333 ms        1.00    0.396 ms    1.000 ms    0.000 ms   <= 2 frames            MISSED
  key to first note-on                        3.1 ms                                                               < 20 ms                MISSED

start-up, exec to the hint on screen           first      median     slowest                                       goal                   result
  5 starts at 64 frames                      80.3 ms     89.1 ms     94.0 ms                                       < 200 ms               met
idle memory, RssAnon                     default    FluidR3                                               goal                   result
  the synthesizer's SoundFont             20.8 MB   164.1 MB                                                      <= 16 MB, <= 40 MB     MISSED

ALSA sequencer in a virtual machine on QEMU's emulation (tcg), 2 virtual cores; the host's load average 1.5 to 3.4
ALSA sequencer, tcg   ours     direct   queued
no load   mean        0.115    0.180    0.025 ms
          p99         0.216    0.925    0.114 ms   met
2 busy    mean        0.044    0.137    0.042 ms
          p99         0.971    0.507    0.162 ms   MISSED
EOF_TABLE

cat >"$dir/expected" <<'EOF_NAMES'
JACK at 32 frames, no load / spacing error: mean / p99
JACK at 32 frames, no load / latency: mean / max
JACK at 32 frames, no load / main thread, a note / ours beyond a lean echo
JACK at 32 frames, no load / CPU playing, % of a core (median of 3) / lead and native's mean + echo floor
JACK at 32 frames, 15 busy processes / spacing error: mean / max
JACK at 32 frames, 15 busy processes / key to first note-on
start-up, exec to the hint on screen / idle memory, RssAnon / the synthesizer's SoundFont
ALSA sequencer in a virtual machine on QEMU's emulation (tcg), 2 virtual cores / 2 busy / p99
EOF_NAMES
"$here/missed_rows.sh" "$dir/table" >"$dir/names" || fail "missed_rows.sh failed (status $?)"
cmp -s "$dir/expected" "$dir/names" || { fail "the missed rows are not named as expected"; diff "$dir/expected" "$dir/names" || true; }

sed 's/MISSED$/met/' "$dir/table" >"$dir/all-met"
"$here/missed_rows.sh" "$dir/all-met" >"$dir/none" || fail "missed_rows.sh failed on a table of met goals (status $?)"
[ ! -s "$dir/none" ] || { fail "a table of met goals named rows"; cat "$dir/none"; }

[ "$failures" = 0 ] || exit 1
echo "missed_rows: all cases passed"
