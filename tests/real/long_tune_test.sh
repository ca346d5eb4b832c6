#!/bin/sh
# A tune of 130 s played to its end on the real desktop into a JACK dummy
# server, with no key and no click meanwhile: it keeps its pace to the end
# (the mean spacing of its note-ons over the last 20 s is 165 ms, within
# half a millisecond, as the recorder's frames tell).
set -eu
tonebell=$1
. "$(dirname "$0")/lib.sh"
step "Xvfb, openbox, jackd and a recorder"
start_desktop
# Every note is counted, so the server waits for its clients (lib.sh); at
# 1024 frames they have 21 ms a cycle, and a busy machine makes it wait past
# the next cycle, which would take time from its frames, hardly ever.
start_jack 1024 sync
start_recorder recorder "$work/recorded.txt"
cd "$work"
# 800 notes in lines of 80: 132 s.
awk 'BEGIN { for (l = 0; l < 10; l++) { s = ""; for (i = 0; i < 80; i++) s = s sprintf("%c", 65 + (l * 80 + i) % 26); print s } }' \
  >tonebell.txt
step "the program and its port"
start_program
wait_for sh -c 'jack_lsp | grep -qx Tonebell:Tonebell'
jack_connect Tonebell:Tonebell recorder:input 2>/dev/null || true
step "a tune of 800 notes"
xdotool key alt+g l
check "the program's port is connected to the recorder" \
  'wait_for sh -c "jack_lsp -c Tonebell:Tonebell | grep -qx \"   recorder:input\""'

began=$(date +%s)
note_ons() { grep -v "^#" "$work/recorded.txt" | awk '$2 == "90"' | wc -l; }
while [ "$(note_ons)" -lt 800 ] && [ $(($(date +%s) - began)) -lt 200 ]; do sleep 2; done
echo "the tune took $(($(date +%s) - began)) s to play"
check "all 800 notes arrived" '[ "$(note_ons)" = 800 ]'

# The spacing of the note-ons in the last 20 s, in milliseconds from their
# frames; only between two notes that follow each other in the tune (A, B,
# ... Z, A), so that a note lost cannot pass for a slow one.
rate=$(sed -n '1s/^# rate \([0-9]*\) .*/\1/p' "$work/recorded.txt")
mean=$(grep -v "^#" "$work/recorded.txt" | awk -v rate="$rate" '
  function hex(h) { return (index("0123456789abcdef", substr(h, 1, 1)) - 1) * 16 + index("0123456789abcdef", substr(h, 2, 1)) - 1 }
  BEGIN { n = 0 }
  $2 == "90" { t[n] = $1 * 1000 / rate; note[n] = hex($3); n++ }
  END {
    for (i = 1; i < n; i++)
      if (t[i] >= t[n - 1] - 20000 && note[i] == 65 + (note[i - 1] - 65 + 1) % 26) { sum += t[i] - t[i - 1]; k++ }
    printf "%.3f", k ? sum / k : 0
  }')
echo "mean spacing over the last 20 s: $mean ms"
check "the pace holds to the end ($mean ms)" \
  "awk -v m=$mean 'BEGIN { d = m - 165; exit !(d < 0.5 && d > -0.5) }'"

step "Fin"
xdotool key Escape
sleep 0.5
xdotool key alt+g f
wait_exit
check "the program quits as usual afterwards" '[ "$status" = 0 ]'
finish
