# What the reliability tests of the real program share; source it with the
# program's path in $tonebell. The private servers, folder ($work), waits
# and clean-up come from lib.sh; this adds an X server open to every local
# user, the program in a folder of one's choice, its end, what it sent to
# a JACK MIDI monitor (the lossless recorder) and checks that count failures.

. "$(dirname "$0")/lib.sh"

# Folders made here must be reachable by an unprivileged user too.
chmod 711 "$work"

# Xvfb on a display number nobody uses, open to every local user (-ac) so
# that a program run as another user can reach it, with openbox on it.
start_x() {
  start_xvfb -ac
  start_openbox
}

# A jackd with a MIDI monitor that writes what reaches it to $work/dump.txt.
# These tests are about card files and peers, not timing: the server waits
# for its clients (lib.sh), at a period of 1024 frames, as many desktops run.
start_jack_monitor() {
  start_jack 1024 sync
  start_recorder midi-monitor "$work/dump.txt"
  monitor_pid=$recorder_pid
}

# Ends the monitor, then the JACK server, so that start_jack_monitor may
# start them again. The monitor's status is 1 when the server was lost
# before it.
stop_jack_monitor() {
  stop_recorder "$monitor_pid" || [ "$recorder_status" = 1 ] ||
    echo "the MIDI monitor ended with status $recorder_status: $(cat "$work/recorder-midi-monitor.err")" >&2
  stop_jack
}

# From here on midi_seen shows only what comes next.
midi_mark() { midi_from=$(($(wc -l <"$work/dump.txt") + 1)); }

# The program started in folder $1, its output in $work/tonebell.log,
# with its window found and given the focus; any further arguments go in
# front of the program (env, setpriv ...). Sets program_pid and window.
# With a JACK monitor running, the program is told to connect to it, and
# waited for, unless silent=yes (a program of another user does not reach
# our server).
run_program() {
  folder=$1
  shift
  output=auto
  if [ -n "${jack_pid:-}" ] && [ "${silent:-no}" != yes ]; then output=jack:midi-monitor:input; fi
  (cd "$folder" && TONEBELL_OUTPUT=$output exec "$@" "$tonebell") >"$work/tonebell.log" 2>&1 &
  program_pid=$!
  track $program_pid
  wait_alive $program_pid xdotool search --name "Vexalune : Tonebell 1" || { cat "$work/tonebell.log" >&2; return 1; }
  window=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
  wait_for focus "$window" || return 1
  if [ -n "${jack_pid:-}" ] && [ "${silent:-no}" != yes ]; then
    wait_for sh -c 'jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q midi-monitor:input' ||
      { echo "the program's port is not connected to the monitor:" >&2; jack_lsp -c >&2; return 1; }
  fi
}

running() { alive "$1"; }

# Waits for the program to end, a check that it does not hang; sets status
# to its exit status, or to "still running", and took to the time it took.
wait_end() { await_end "$program_pid"; }

# Ends a program that a failed case left running, so that the next one
# starts alone.
stop_program() {
  if running "$program_pid"; then
    stop_pid "$program_pid"
  fi
  untrack "$program_pid"
}

# Quits by the menu (Général, Fin) and waits for the end.
quit_by_menu() {
  xdotool key alt+g f
  wait_end
}

# Returns when a window named $1 (a message box) exists.
wait_window() { wait_for xdotool search --name "$1"; }

# The viewable pop-ups (override-redirect children of the root) larger than
# a menu's shadow, one id a line.
popups() {
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*$/\1/p' | while read -r id; do
    info=$(xwininfo -id "$id" -stats)
    echo "$info" | grep -q "Map State: IsViewable" || continue
    echo "$info" | grep -q "Override Redirect State: yes" || continue
    w=$(echo "$info" | sed -n 's/.*Width: *//p')
    h=$(echo "$info" | sed -n 's/.*Height: *//p')
    [ "$w" -gt 20 ] && [ "$h" -gt 20 ] && echo "$id"
  done
}
popup_shown() { [ -n "$(popups)" ]; }
popup_gone() { [ -z "$(popups)" ]; }

# The messages the MIDI monitor saw, one a line, as hex bytes ("90 61 7f").
midi_seen() {
  tail -n "+${midi_from:-1}" "$work/dump.txt" | sed -n 's/^[0-9][0-9]* //p'
}
# Beside a failed check's verdict: what the monitor saw in the case (frame
# and bytes) and what jackd said, enough to tell a message the program
# never sent from one the server lost.
failure_context() {
  [ -f "$work/dump.txt" ] || return 0
  tail -n "+${midi_from:-1}" "$work/dump.txt" >"$work/case.txt"
  seen=$(wc -l <"$work/case.txt")
  echo "what the MIDI monitor saw in this case ($seen messages, frame and bytes):"
  if [ "$seen" -le 100 ]; then
    cat "$work/case.txt"
  else
    head -n 50 "$work/case.txt"
    echo "..."
    tail -n 50 "$work/case.txt"
  fi
  jackd_said
  program_said
}
# How many card lines were played: each begins with a program change.
card_lines_seen() { midi_seen | grep -c '^c0 0e' || true; }
# The notes played, in hex, one a line.
notes_seen() { midi_seen | sed -n 's/^90 \([0-9a-f]*\) 7f$/\1/p'; }
# Whether the notes played are those of $1, as "61 62 ".
notes_are() { [ "$(notes_seen | tr '\n' ' ')" = "$1" ]; }
# Waits until the monitor has seen $1 messages matching the pattern $2.
midi_count_reached() { [ "$(midi_seen | grep -c "$2")" -ge "$1" ]; }
wait_midi() { wait_for midi_count_reached "$1" "$2"; }

# Waits until the monitor has seen nothing new for $1 seconds (2), at most
# wait_limit seconds.
wait_midi_quiet() {
  quiet=${1:-2}
  last=-1
  same=0
  clock_cs
  _wq_end=$((_now + wait_limit * 100))
  while [ "$same" -lt $((quiet * 10)) ]; do
    now=$(wc -l <"$work/dump.txt")
    if [ "$now" -eq "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
    clock_cs
    [ "$_now" -lt "$_wq_end" ] || return 1
    sleep 0.1
  done
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# User and system time used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Whether the program takes less than a third of a processor over a second.
not_spinning() {
  before=$(cpu_ticks "$program_pid")
  sleep 1
  [ $(($(cpu_ticks "$program_pid") - before)) -lt $(($(getconf CLK_TCK) / 3)) ]
}

