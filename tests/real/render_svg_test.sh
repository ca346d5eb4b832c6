#!/bin/sh
# tonebell --render=FILE.svg: the piano roll read back by an XML parser,
# one bar for every note-on of the MIDI file of the same card (the bench
# tune), well formed whatever bytes the card holds, and shown by a browser
# (headless Chromium): a picture of the roll's own size, its bars drawn.
# The screenshot of the sample tune is left in $BUILD_DIR/tests/roll.png,
# the README's docs/roll.png.
set -eu
tonebell=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
dump="$BUILD_DIR/tests/render/smf_dump"
source_dir=$(cd "$here/../.." && pwd)
cd "$work"

bars() { xmllint --xpath 'count(//*[local-name()="rect"][@class="note"])' "$1"; }

step "the bench tune rendered to MIDI and to SVG"
"$tonebell" --render=bench.mid --card="$source_dir/bench/tune/tonebell.txt"
"$tonebell" --render=bench.svg --card="$source_dir/bench/tune/tonebell.txt"
check "the SVG is well formed XML" 'xmllint --noout bench.svg'
note_ons=$("$dump" bench.mid | awk '$2 ~ /^9/ && $4 != "00"' | wc -l)
check "a bar for every note-on of the MIDI file ($(bars bench.svg) bars, $note_ons note-ons)" \
  '[ "$(bars bench.svg)" = "$note_ons" ] && [ "$note_ons" -gt 700 ]'
check "a line at each card line's start ($(xmllint --xpath 'count(//*[local-name()="line"])' bench.svg))" \
  '[ "$(xmllint --xpath "count(//*[local-name()=\"line\"])" bench.svg)" = "$("$dump" bench.mid | grep -c " C0 0E$")" ]'

step "every byte in a card, and in its name"
awk 'BEGIN { for (i = 1; i < 256; i++) if (i != 10) printf "x%c\n", i }' >"$(printf 'bytes<&\001\351.txt')"
"$tonebell" --render=bytes.svg --card="$(printf 'bytes<&\001\351.txt')"
check "well formed XML all the same ($(bars bytes.svg) bars)" 'xmllint --noout bytes.svg && [ "$(bars bytes.svg)" -gt 250 ]'

step "the sample tune in a browser"
"$tonebell" --render=sample.svg --card="$source_dir/examples/tonebell.txt"
width=$(xmllint --xpath 'string(/*/@width)' sample.svg | sed 's/^0*//')
height=$(xmllint --xpath 'string(/*/@height)' sample.svg | sed 's/^0*//')
# Chromium's sandbox cannot start as root.
sandbox=""
[ "$(id -u)" -ne 0 ] || sandbox=--no-sandbox
chromium --headless $sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/chromium" \
  --window-size="$width,$height" --screenshot="$work/roll.png" "file://$work/sample.svg" >chromium.out 2>&1 &
await_end $! 60
check "Chromium shows it (status $status, after $took)" '[ "$status" = 0 ] && [ -s roll.png ]'
check "a picture of the roll's size, ${width}x$height ($(identify -format %wx%h roll.png))" \
  '[ "$(identify -format %wx%h roll.png)" = "${width}x$height" ]'
# The bars' gold, less their labels and outlines: most of each bar.
gold=$(convert roll.png -alpha off -fuzz 4% -fill black -opaque '#e3b341' -fill white +opaque black -negate \
  -format '%[fx:round(mean*w*h)]' info:)
sample_bars=$(bars sample.svg)
check "its $sample_bars bars drawn: $gold pixels of their gold" '[ "$gold" -gt $((sample_bars * 80)) ]'
cp roll.png "$BUILD_DIR/tests/roll.png"
finish
