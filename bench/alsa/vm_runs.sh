#!/bin/sh
# Inside the virtual machine (bench/alsa/run starts it): the program and the
# two native ALSA senders play the first lines of bench/tune at the same
# time into one lossless recorder, which the kernel stamps on its queue, each
# sender on a channel of its own (ours 1, direct 2, queued 3). One run
# without load, one with a busy process per core. Prints the table; the
# recordings go with the machine, so on a failure their tails are printed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:?the build folder}
tonebell=$build/src/tonebell
. "$here/../../tests/real/lib.sh"
tools=$build/bench
lines=3
window=20  # seconds of the CPU sample while playing
tune=$work/tune.txt
head -n "$lines" "$here/../tune/tonebell.txt" >"$tune"
notes=$(tr -d '\r\n' <"$tune" | wc -c)
senders="ours direct queued"

fail() {
  echo "bench: $*" >&2
  for f in "$work"/*.log "$work"/*.err "$work"/rec-*; do
    [ -s "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
  done
  exit 2
}

start_load() {
  load=""
  for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    track $!
    load="$load $!"
  done
}
stop_load() {
  for pid in $load; do
    stop_pid "$pid"
    untrack "$pid"
  done
}

# Whether the recording $1 holds ours' every note-on.
all_played() { [ "$(awk '$2 == "90" { n++ } END { print n + 0 }' "$1")" -ge "$notes" ]; }

# The recording $1's messages of the channel $2 as bench/program/spacing
# reads a JACK recording: microseconds as frames at a rate of a million,
# the status on the first channel.
on_channel() {
  awk -v c="$2" 'BEGIN { print "# rate 1000000 period 0" }
    substr($2, 2) == c { $1 = $1 % 4294967296; $2 = substr($2, 1, 1) "0"; print }' "$1"
}

# One run, the load $1 (none or busy): figures in $work/spacing-SENDER-$1.
play_run() {
  run=$1
  rec=$work/rec-$run
  "$build/tests/vm/alsa_recorder" bench-recorder "$rec" >"$work/recorder.out" 2>"$work/recorder-$run.err" &
  recorder=$!
  track "$recorder"
  wait_alive "$recorder" grep -qx ready "$work/recorder.out" || fail "the recorder did not start"
  mkdir -p "$work/folder-$run"
  cp "$tune" "$work/folder-$run/tonebell.txt"
  cd "$work/folder-$run"
  TONEBELL_OUTPUT=alsa:bench-recorder start_program || fail "the program did not start"
  cd "$work"
  [ "$run" = busy ] && start_load
  xdotool key alt+g
  sleep 0.3
  xdotool key l
  "$tools/alsa/alsa_sender" direct "$tune" bench-recorder 2 >"$work/direct-$run.log" 2>&1 &
  direct=$!
  "$tools/alsa/alsa_sender" queued "$tune" bench-recorder 3 >"$work/queued-$run.log" 2>&1 &
  queued=$!
  track "$direct"
  track "$queued"
  sleep 2
  "$tools/program/thread_cpu" "$window" "$program" "$direct" "$queued" >"$work/cpu-$run" ||
    fail "a sender ended within $window s"
  wait "$direct" || fail "the direct sender ended with status $?"
  wait "$queued" || fail "the queued sender ended with status $?"
  untrack "$direct"
  untrack "$queued"
  # Ours started with the others, give or take the key's way.
  wait_for all_played "$rec" ||
    fail "the program's $notes note-ons did not reach the recorder"
  [ "$run" = busy ] && stop_load
  xdotool key Escape
  sleep 0.3
  quit_by_menu
  [ "$status" = 0 ] || fail "Fin: the program's status is $status"
  stop_pid "$recorder"
  untrack "$recorder"
  [ "$stop_status" = 0 ] || fail "the recorder ended with status $stop_status"
  channel=0
  for s in $senders; do
    on_channel "$rec" "$channel" >"$work/play-$s-$run"
    "$tools/program/spacing" "$work/play-$s-$run" "$tune" >"$work/spacing-$s-$run" ||
      fail "no spacing for $s in the run $run"
    channel=$((channel + 1))
  done
}

quit_by_menu() {
  xdotool key alt+g
  sleep 0.3
  xdotool key f
  wait_exit
}

start_desktop
play_run none
play_run busy

# The table, as bench/run's.
stat() { awk -v k="$3" '$1 == k { print $2 }' "$work/spacing-$1-$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
row() { printf '  %-38s %11s %11s %11s %11s   %-20s %s\n' "$@" | sed 's/ *$//'; }
head_row() { printf '%-40s %11s %11s %11s %11s   %-20s %s\n' "$@" | sed 's/ *$//'; }
spacing_row() {
  o=$(stat ours "$run" "$2") d=$(stat direct "$run" "$2")
  result=""
  if [ -n "${3:-}" ]; then
    if awk -v v="$o" -v n="$d" "BEGIN { exit !($3) }"; then result=met; else result=MISSED; fi
  fi
  row "$1" "$o ms" "$d ms" "$(ratio "$o" "$d")" "$(stat queued "$run" "$2") ms" "${4:-}" "$result"
}

accel=$(sed -n 's/.*tonebell_accel=\([a-z]*\).*/\1/p' /proc/cmdline)
case $accel in
  kvm) accel_name="KVM" ;;
  *) accel_name="QEMU's emulation ($accel)" ;;
esac
echo
echo "ALSA sequencer in a virtual machine on $accel_name, $(nproc) virtual cores," \
  "Linux $(uname -r); the first $lines lines of the tune ($notes notes)"
echo "ours: the program (a queue, 23 ms lead); direct: deadlines on CLOCK_MONOTONIC, sent at once;"
echo "queued: the same deadlines, scheduled 23 ms ahead on a real-time queue; one recorder, kernel stamps"
for run in none busy; do
  if [ "$run" = busy ]; then what="$(nproc) busy processes"; else what="no load"; fi
  echo
  echo "ALSA ($accel), $what: $(stat ours "$run" gaps) gaps of ours"
  head_row "" ours direct ours/direct queued goal result
  row "note-ons recorded, of $notes" "$(stat ours "$run" notes)" "$(stat direct "$run" notes)" "" \
    "$(stat queued "$run" notes)"
  spacing_row "spacing error: mean" mean
  spacing_row "  p50" p50
  spacing_row "  p99" p99 'v <= n' "<= direct"
  spacing_row "  max" max
  spacing_row "drift: signed mean a gap" drift
  spacing_row "  last note, against 165 ms a step" late
  # shellcheck disable=SC2046
  set -- $(awk '{ print $2 }' "$work/cpu-$run")
  row "CPU playing, % of a core ($window s)" "$1 %" "$2 %" "$(ratio "$1" "$2")" "$3 %"
done
