#!/bin/sh
# Ten copies of the program on one server, started at once, on jackd and on
# a private PipeWire, whose libjack names the copies after the first apart
# for everyone but themselves (Tonebell-NN). Each port, linked to a
# recorder of its own, first gets the link's All Notes Off, then every
# note-on of its copy's Lecture, while no copy's bell sounds; unlinked,
# each copy's bell is heard, each in its own stream. On PipeWire, once the
# copy that others see as Tonebell has ended, another takes its name: each
# copy left, linked again, gets its Lecture whole.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"

copies=10
# PipeWire's libjack may name a port apart too, when two come at once.
ports() { jack_lsp 2>/dev/null | grep -E '^Tonebell(-[0-9]+)?:Tonebell(-[0-9]+)?$' || true; }
windows() { xdotool search --name "^Vexalune : Tonebell 1$" 2>/dev/null || true; }
count() { [ "$($1 | wc -l)" = "$copies" ]; }

# Copy N plays twenty times the letter 65 + N: its recording names it.
start_copies() {
  copy_pids=""
  for n in $(seq 0 $((copies - 1))); do
    mkdir -p "$work/copy$n"
    awk -v n="$n" 'BEGIN { for (i = 0; i < 20; i++) printf "%c", 65 + n; print "" }' >"$work/copy$n/tonebell.txt"
    (cd "$work/copy$n" && exec $launch "$tonebell" >"$work/copy$n.log" 2>&1) &
    track $!
    copy_pids="$copy_pids $!"
  done
  wait_for count windows || { windows; tail -n 3 "$work"/copy*.log; return 1; }
  wait_for count ports || { jack_lsp; return 1; }
}

# A Lecture in each window in turn, Esc in each once they are over.
lectures() {
  for window in $(windows); do
    xdotool windowactivate --sync "$window"
    xdotool key alt+g
    sleep 0.3
    xdotool key l
  done
  sleep 4
  for window in $(windows); do
    xdotool windowactivate --sync "$window" key Escape
  done
}

# The sink input of the program of pid $1.
stream_of() {
  pactl list sink-inputs | awk -v pid="$1" '
    /^Sink Input #/ { index_ = substr($3, 2) }
    /application.process.id = / { gsub(/"/, "", $3); if ($3 == pid) print index_ }'
}

# The recorders and their recordings are $rec0, $rec1, ...
rec=rec
# The messages of recording N as "b0 7b 00;c0 0e;90 41 7f;80 41 00;...".
heard_by() { messages "$work/$rec$1.txt"; }
# What copy KEY sends to a link made before its Lecture.
lecture_of() {
  printf 'b0 7b 00;c0 0e;'
  for _ in $(seq 20); do printf '90 %s 7f;80 %s 00;' "$1" "$1"; done
}
# Every recording holds one copy's Lecture, and no two the same copy's.
all_recorded() {
  _keys=""
  for n in $(seq 0 $((copies - 1))); do
    _key=$(recorded "$work/$rec$n.txt" | sed -n 's/^90 \(..\) 7f$/\1/p' | head -n 1)
    [ -n "$_key" ] && [ "$(heard_by "$n")" = "$(lecture_of "$_key")" ] || return 1
    _keys="$_keys $_key"
  done
  [ "$(echo "$_keys" | tr ' ' '\n' | sort -u | grep -c .)" = "$copies" ]
}

# Each port linked to a recorder of its own, $rec0, $rec1, ...; checks
# that each link's first message is All Notes Off.
link_each() {
  n=0
  for port in $(ports); do
    "$start_recorder" "$rec$n" "$work/$rec$n.txt"
    recorders="$recorders $recorder_pid"
    jack_connect "$port" "$rec$n:input" || { jack_lsp; return 1; }
    n=$((n + 1))
  done
  linked() {
    for n in $(seq 0 $((copies - 1))); do
      [ "$(recorded "$work/$rec$n.txt" | head -n 1)" = "b0 7b 00" ] || return 1
    done
  }
  check "$1: each link's first message is All Notes Off" 'eventually linked'
}

# A Lecture in each copy, each linked: every recorder gets its copy's whole,
# and no bell sounds.
lectures_recorded() {
  start_sink_recording "$rec"
  lectures
  all=0
  eventually all_recorded && all=yes
  rms=$(sink_rms "$rec")
  ons=$(cat "$work/$rec"[0-9]*.txt | grep -c ' 90 .. 7f$' || true)
  check "$1: each recorder got its copy's Lecture, whole ($ons note-ons of $((copies * 20)))" '[ "$all" = yes ]'
  check "$1: linked, no copy's bell sounds (RMS $rms dBFS)" 'level_is "$rms" below -80'
  [ "$all" = yes ] || for n in $(seq 0 $((copies - 1))); do echo "  recorder $n: $(heard_by "$n" | cut -c 1-60)..."; done
}

# The pid of the copy whose node PipeWire shows to others by the plain name
# Tonebell: the others' JACK names end in their node's id.
plain_copy() {
  _suffixes=$(ports | sed -n 's/^Tonebell-\([0-9]*\):.*/\1/p' | tr '\n' ',' | sed 's/,$//')
  pw-dump | jq -r --argjson apart "[$_suffixes]" '
    (map(select(.type == "PipeWire:Interface:Node" and .info.props["node.name"] == "Tonebell"
       and (.id as $id | $apart | index($id) | not))) | .[0].info.props["client.id"]) as $client
    | .[] | select(.id == $client) | .info.props["application.process.id"]'
}

company() {
  step "$1: ten copies started at once"
  start_copies
  echo "  their ports: $(ports | tr '\n' ' ')"

  step "$1: each port linked to a recorder of its own"
  recorders=""
  rec=rec
  link_each "$1"

  step "$1: a Lecture in each copy, linked"
  lectures_recorded "$1"

  step "$1: unlinked, a Lecture in each copy"
  n=0
  for port in $(ports); do
    jack_disconnect "$port" "rec$n:input"
    n=$((n + 1))
  done
  monitors=""
  for pid in $copy_pids; do
    parec --monitor-stream="$(stream_of "$pid")" --raw --format=s16le --rate=48000 --channels=2 \
      >"$work/stream$pid.raw" 2>/dev/null &
    track $!
    monitors="$monitors $!"
  done
  lectures
  for monitor in $monitors; do stop_pid "$monitor" && untrack "$monitor"; done
  levels=""
  for pid in $copy_pids; do
    levels="$levels $(sox -t raw -r 48000 -e signed -b 16 -c 2 "$work/stream$pid.raw" -n stats 2>&1 |
      sed -n 's/^RMS lev dB *\([-0-9.inf]*\).*/\1/p')"
  done
  heard() { for level in $levels; do level_is "$level" above -40 || return 1; done; }
  check "$1: unlinked, each copy's bell is heard (RMS in dBFS:$levels)" heard

  if [ "$1" = PipeWire ]; then
    step "$1: the copy seen as Tonebell ended, the others linked again"
    plain=$(plain_copy)
    check "$1: a copy is seen as Tonebell (pid $plain)" 'echo " $copy_pids " | grep -q " $plain "'
    kill -TERM "$plain"
    await_end "$plain"
    untrack "$plain"
    copy_pids=$(echo "$copy_pids" | tr ' ' '\n' | grep -vx "$plain" | tr '\n' ' ')
    copies=$((copies - 1))
    renamed() { count ports && ports | grep -qx Tonebell:Tonebell; }
    wait_for renamed || { echo "  status $status after $took; ports: $(ports | tr '\n' ' ')"; return 1; }
    echo "  their ports: $(ports | tr '\n' ' ')"
    rec=again
    link_each "$1, the copy seen as Tonebell ended"
    lectures_recorded "$1, the copy seen as Tonebell ended"
  fi

  step "$1: the copies ended"
  ended=0
  for pid in $copy_pids; do
    kill -TERM "$pid"
    await_end "$pid"
    untrack "$pid"
    [ "$status" = 0 ] && ended=$((ended + 1))
  done
  check "$1: each copy ends with status 0 ($ended of $copies)" '[ "$ended" = "$copies" ]'
  for recorder in $recorders; do stop_recorder "$recorder" || true; done
}

start_desktop
step "jackd and PulseAudio"
start_jack 1024 sync
start_pulse
start_recorder=start_recorder
company jackd
stop_pid "$pulse_pid"
untrack "$pulse_pid"
stop_jack

step "PipeWire"
start_pipewire
export LD_LIBRARY_PATH="$pw_jack_lib"
start_recorder=start_pw_recorder
company PipeWire
finish
