#!/bin/sh
# The headless demo of make run: without a display it ends by itself (no
# hang: 150 s at most, the time it took printed), its recording is clearly above silence, and its screenshot shows the
# echoed tune below the first row of the text area, where the start-up hint
# stands.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/tonebell-demo.XXXXXX")
trap 'rm -rf "$out"' EXIT
failed=0
check() {
  if [ "$1" = ok ]; then echo "ok: $2"; else echo "FAILED: $2"; failed=$((failed + 1)); fi
}

status=0
started=$(date +%s)
env -u DISPLAY timeout 150 "$here/../../scripts/demo-headless" "$1" "$out" >"$out/demo.out" 2>&1 || status=$?
cat "$out/demo.out"
echo "the demo took $(($(date +%s) - started)) s"
[ "$status" -eq 0 ] || { echo "FAILED: the demo ended with status $status (124: still running after 150 s)"; exit 1; }
grep -q "$out/tonebell.wav" "$out/demo.out" && grep -q "$out/window.png" "$out/demo.out" && r=ok || r=no
check "$r" "the demo says where the two files are"

# Silence on a null sink is exact zeros; the tune measures about -17 dBFS.
rms=$(sox "$out/tonebell.wav" -n stats 2>&1 | sed -n 's/^RMS lev dB *\([-0-9.inf]*\).*/\1/p')
echo "RMS level: $rms dBFS"
awk -v rms="$rms" 'BEGIN { exit !(rms != "-inf" && rms + 0 > -35) }' && r=ok || r=no
check "$r" "the recording is clearly above silence"

# Rows of the screenshot as black (something drawn) or white, left of the
# scroll bar. The text area begins at the first white row below the caption
# and the menu bar; the hint's row is about 17 px high.
shot="$out/window.png"
width=$(identify -format %w "$shot")
height=$(identify -format %h "$shot")
area_width=$((width - 24))
convert "$shot" -crop "${area_width}x${height}+2+0" +repage -colorspace gray -threshold 99% -depth 8 txt:- >"$out/pixels.txt"
top=$(awk -F'[,:]' 'NR > 1 && $2 > 10 { if ($0 ~ /gray\(255\)/) white[$2]++; else ink[$2]++ }
  END { for (y = 11; y < 200; y++) if (ink[y - 1] && !ink[y]) { print y; exit } }' "$out/pixels.txt")
echo "text area top in the screenshot: ${top:-not found}"
if [ -n "$top" ]; then
  beyond=$((top + 20))
  bottom=$((height - 24))
  ink=$(awk -F'[,:]' -v from="$beyond" -v to="$bottom" 'NR > 1 && $2 >= from && $2 < to && $0 !~ /gray\(255\)/ { n++ } END { print n + 0 }' "$out/pixels.txt")
  echo "drawn pixels below the first row: $ink"
  [ "$ink" -gt 300 ] && r=ok || r=no
else
  r=no
fi
check "$r" "the screenshot shows the echoed characters beyond the first row"

[ "$failed" -eq 0 ] || exit 1
echo "3 passed, 0 failed"
