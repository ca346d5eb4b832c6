#!/bin/sh
# In the virtual machine (tests/vm/run): both modes of alsa_sender play a
# short tune into the lossless recorder, which gets every message, in
# order, on the sender's channel, the queued sender's last note-off too;
# and the recorder's stamps grow from step to step.
set -eu
build=${BUILD_DIR:?the build folder}
. "$(dirname "$0")/../../tests/real/lib.sh"
printf 'ab\nc\n' >"$work/tune.txt"

# The tune's messages on the channel $1 (0-15 as a hex digit).
expected() {
  printf 'c%s 0e;9%s 61 7f;8%s 61 00;9%s 62 7f;8%s 62 00;c%s 0e;9%s 63 7f;8%s 63 00;' "$1" "$1" "$1" "$1" "$1" "$1" "$1" "$1"
}

for row in "direct 2 1" "queued 16 f"; do
  # shellcheck disable=SC2086
  set -- $row
  mode=$1 channel=$2 digit=$3
  "$build/tests/vm/alsa_recorder" rec "$work/$mode.txt" >"$work/rec.out" 2>"$work/rec.err" &
  recorder=$!
  track $recorder
  wait_alive $recorder grep -qx ready "$work/rec.out" || { cat "$work/rec.err"; exit 1; }
  "$build/bench/alsa/alsa_sender" "$mode" "$work/tune.txt" rec "$channel" || { echo "$mode: status $?"; exit 1; }
  stop_pid $recorder
  untrack $recorder
  check "$mode: the recorder ended with status 0 (status $stop_status)" '[ "$stop_status" = 0 ]'
  got=$(recorded "$work/$mode.txt" | tr '\n' ';')
  check "$mode on channel $channel: every message in order ($got)" '[ "$got" = "$(expected "$digit")" ]'
  ons=$(awk '$2 ~ /^9/ { printf "%s ", $1 }' "$work/$mode.txt")
  check "$mode: the note-ons' stamps grow ($ons)" \
    'echo "$ons" | awk "{ for (i = 2; i <= NF; i++) if (\$i <= \$(i - 1)) exit 1 }"'
done

for args in "" "late x rec 1" "direct $work/tune.txt rec 17" "direct $work/none.txt rec 1" \
  "direct $work/tune.txt nosuch 1"; do
  set +e
  # shellcheck disable=SC2086
  "$build/bench/alsa/alsa_sender" $args >"$work/out.txt" 2>&1
  status=$?
  set -e
  check "alsa_sender $args: status 2 (status $status), and says why" '[ "$status" = 2 ] && [ -s "$work/out.txt" ]'
done
finish
