# The twenty card files of every shape that the tests of every message play
# (midi_card_files_test on JACK, tests/vm/alsa_card_files_test on the ALSA
# sequencer), and one run of them. Source it after midi_lib.sh.
#
#   card_file N            card file N (1 to card_files) on stdout
#   card_files_run LABEL RECORDING EXPECTED MESSAGES...
#                          in the program started in the current folder
#                          (start_program), a Lecture of each card file in
#                          turn after two seconds of idling; then Fin. The
#                          messages that MESSAGES... FILE prints for each
#                          file, and the close's All Notes Off (on channel
#                          1, or card_files_closing), must be what
#                          RECORDING holds (recorder_pid's), in order;
#                          they are gathered in EXPECTED, behind the
#                          link's All Notes Off when LINK_FIRST=yes. With
#                          XRUN_HOLES=excused, messages missing where the
#                          recording marks cycles the server skipped
#                          ("# xrun", PipeWire's graph under overload) are
#                          said and not counted; nothing else may differ.

card_files=20

# The shapes: one character, commas, CR LF, several lines, empty lines, a
# quoted comma, a final Ctrl-Z, a line of forty, bytes above 127, control
# codes, spaces, digits, nothing but commas, nothing but line ends, quotes,
# a lone CR, a trailing comma, a line longer than a row, capitals, NUL and
# 0x80 (both note 0).
card_file() {
  case $1 in
    1) printf 'a\n' ;;
    2) printf 'ab,cd\n' ;;
    3) printf 'abc\r\n' ;;
    4) printf 'ab\ncd\n' ;;
    5) printf 'ab\n\ncd\n' ;;
    6) printf '"a,b",c\n' ;;
    7) printf 'abc\n\032' ;;
    8) printf 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN\n' ;;
    9) printf '\351\340\n' ;;
    10) printf '\001\011\177\n' ;;
    11) printf 'a b c\n' ;;
    12) printf '0123\n' ;;
    13) printf ',,,\n' ;;
    14) printf '\n\n' ;;
    15) printf '"quoted"\n' ;;
    16) printf 'a\rb\n' ;;
    17) printf 'ab,\n' ;;
    18) printf 'the quick brown fox jumps over it\n' ;;
    19) printf 'ABC\n' ;;
    20) printf '\000\200\n' ;;
  esac
}

card_files_run() {
  _cf_label=$1
  _cf_recording=$2
  _cf_expected=$3
  shift 3
  : >"$_cf_expected"
  [ "${LINK_FIRST:-}" = yes ] && echo "b0 7b 00" >"$_cf_expected"
  for _cf_n in $(seq "$card_files"); do
    card_file "$_cf_n" >tonebell.txt
    "$@" tonebell.txt >"$work/file.txt"
    cat "$work/file.txt" >>"$_cf_expected"
    _cf_want=$(wc -l <"$_cf_expected")
    _cf_before=$(recorded "$_cf_recording" | wc -l)
    sleep 2
    xdotool key alt+g
    sleep 0.3
    xdotool key l
    # A note is 165 ms: the recorder has the file's messages before Esc
    # ends the final wait, or the test stops waiting. A message lost with a
    # cycle the server skipped never comes: once the file's messages have
    # begun, 3 s without one ends the wait too.
    _cf_had=-1 _cf_still=0
    for _ in $(seq $(($(wc -l <"$work/file.txt") + 100))); do
      _cf_have=$(recorded "$_cf_recording" | wc -l)
      [ "$_cf_have" -ge "$_cf_want" ] && break
      if [ "$_cf_have" = "$_cf_had" ]; then _cf_still=$((_cf_still + 1)); else _cf_still=0; fi
      [ "$_cf_still" -ge 30 ] && [ "$_cf_have" -gt "$_cf_before" ] && break
      _cf_had=$_cf_have
      sleep 0.1
    done
    xdotool key Escape
  done
  quit_by_menu
  check "$_cf_label: Fin ends the program with status 0 (status $status)" '[ "$status" = 0 ]'
  stop_recorder "$recorder_pid" || true
  # The close's All Notes Off comes last, on the channel the notes took.
  echo "${card_files_closing:-b0 7b 00}" >>"$_cf_expected"
  _cf_all="$_cf_label: all $(wc -l <"$_cf_expected") messages arrived, in order"
  if recorded "$_cf_recording" | cmp -s - "$_cf_expected"; then
    check "$_cf_all" true
    return
  fi
  if [ "${XRUN_HOLES:-}" = excused ] && _cf_holes=$(xrun_holes "$_cf_expected" "$_cf_recording"); then
    check "$_cf_all, but $_cf_holes lost where the server skipped cycles" true
    return
  fi
  check "$_cf_all" false
  recorded "$_cf_recording" | diff "$_cf_expected" - | head -n 10 || true
  echo "cycles the server skipped, by the recording's lines:"
  grep -n '^# xrun' "$_cf_recording" | head -n 10 || true
}

# The number of messages of EXPECTED ($1) missing from RECORDING ($2), when
# each is missing where a "# xrun" mark stands between the messages
# recorded around it and the rest is EXPECTED in order; fails otherwise.
xrun_holes() {
  awk -v expected="$1" '
    BEGIN { while ((getline line <expected) > 0) want[++wants] = line }
    /^# xrun/ { mark = 1; next }
    /^#/ { next }
    { got[++gots] = substr($0, index($0, " ") + 1); marked[gots] = mark; mark = 0 }
    END {
      marked[gots + 1] = mark
      i = 1; j = 1; holes = 0
      while (i <= wants) {
        if (j <= gots && want[i] == got[j]) { i++; j++; continue }
        if (!marked[j]) exit 1
        holes++; i++
      }
      if (j <= gots || holes == 0) exit 1
      print holes
    }' "$2"
}
