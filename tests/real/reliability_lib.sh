# What the reliability tests of the real program share; source it with the
# program's path in $tonebell. Private sound servers, runtime folders and
# clean-up come from ../midi/servers.sh; this adds a private X server with
# openbox, the program in a folder of one's choice, its exit, what it sent
# to a JACK MIDI monitor and checks that count failures.

. "$(dirname "$0")/../midi/servers.sh"
# A test stopped from outside still stops what it started.
trap 'exit 143' TERM
trap 'exit 130' INT

failures=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
  echo "all passed"
}

# Folders made here must be reachable by an unprivileged user too.
chmod 711 "$midi_dir"

# Xvfb on a display number nobody uses, open to every local user (-ac) so
# that a program run as another user can reach it, with openbox on it.
start_x() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset -ac 3>"$midi_dir/display" 2>"$midi_dir/xvfb.log" &
  xvfb_pid=$!
  midi_pids="$xvfb_pid $midi_pids"
  wait_for test -s "$midi_dir/display"
  DISPLAY=":$(cat "$midi_dir/display")"
  export DISPLAY
  openbox --sm-disable >"$midi_dir/openbox.log" 2>&1 &
  midi_pids="$! $midi_pids"
  # Its client list is the last thing openbox sets before it listens.
  wait_for sh -c 'xprop -root _NET_CLIENT_LIST | grep -q "window id"'
}

# A jackd with a MIDI monitor that writes what reaches it to $midi_dir/dump.txt.
start_jack_monitor() {
  start_jack 64
  jack_pid=${midi_pids%% *}
  stdbuf -oL jack_midi_dump -a >"$midi_dir/dump.txt" 2>"$midi_dir/dump.err" &
  monitor_pid=$!
  midi_pids="$monitor_pid $midi_pids"
  wait_for sh -c 'jack_lsp | grep -qx midi-monitor:input'
}

# Ends the JACK server and its monitor, which hold its lock, so that
# start_jack_monitor may start them again.
stop_jack_monitor() {
  for pid in "$monitor_pid" "$jack_pid"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  jack_pid=""
}

# From here on midi_seen shows only what comes next.
midi_mark() { midi_from=$(($(wc -l <"$midi_dir/dump.txt") + 1)); }

# The program started in folder $1, its output in $midi_dir/tonebell.log,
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
  (cd "$folder" && TONEBELL_OUTPUT=$output exec "$@" "$tonebell") >"$midi_dir/tonebell.log" 2>&1 &
  program_pid=$!
  midi_pids="$program_pid $midi_pids"
  wait_for xdotool search --name "Vexalune : Tonebell 1" || return 1
  window=$(xdotool search --name "Vexalune : Tonebell 1" | head -n 1)
  for _ in $(seq 100); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && break
    xdotool windowactivate "$window" 2>/dev/null || true
    sleep 0.1
  done
  if [ -n "${jack_pid:-}" ] && [ "${silent:-no}" != yes ]; then
    wait_for sh -c 'jack_lsp -c | grep -A1 -x Tonebell:Tonebell | grep -q midi-monitor:input'
  fi
}

running() {
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  case "$state" in Z*) return 1 ;; esac
}

# Waits up to $1 seconds for the program to end; sets status to its exit
# status, or to "running" when it has not ended.
wait_end() {
  for _ in $(seq $(($1 * 50))); do
    running "$program_pid" || break
    sleep 0.02
  done
  if running "$program_pid"; then
    status=running
    return
  fi
  status=0
  wait "$program_pid" || status=$?
}

# Ends a program that a failed case left running, so that the next one
# starts alone.
stop_program() {
  if running "$program_pid"; then
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
  fi
}

# Quits by the menu (Général, Fin) and waits for the end.
quit_by_menu() {
  xdotool key alt+g f
  wait_end 5
}

# Returns when a window named $1 (a message box) exists, within 10 s.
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
  tail -n "+${midi_from:-1}" "$midi_dir/dump.txt" | sed -E -n 's/^ *[0-9]+: (([0-9a-f]{2} ?)+).*/\1/p' | sed 's/ *$//'
}
# How many card lines were played: each begins with a program change.
card_lines_seen() { midi_seen | grep -c '^c0 0e' || true; }
# The notes played, in hex, one a line.
notes_seen() { midi_seen | sed -n 's/^90 \([0-9a-f]*\) 7f$/\1/p'; }
# Waits until the monitor has seen $1 messages matching the pattern $2.
wait_midi() {
  for _ in $(seq "${3:-100}"); do
    [ "$(midi_seen | grep -c "$2")" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until the monitor has seen nothing new for a second, at most $1 s.
wait_midi_quiet() {
  last=-1
  for _ in $(seq "$1"); do
    now=$(wc -l <"$midi_dir/dump.txt")
    [ "$now" -eq "$last" ] && return 0
    last=$now
    sleep 1
  done
  return 1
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

# The count of dark pixels in the window's text area (below the menu bar,
# left of the scroll bar): zero when the console is clear.
text_ink() {
  import -window "$window" "$midi_dir/shot.png"
  w=$(identify -format %w "$midi_dir/shot.png")
  h=$(identify -format %h "$midi_dir/shot.png")
  convert "$midi_dir/shot.png" -crop "$((w - 24))x$((h - 46))+2+24" +repage -colorspace gray -threshold 50% \
    -format '%[fx:round(w * h * (1 - mean))]' info:
}
console_clear() { [ "$(text_ink)" -eq 0 ]; }
