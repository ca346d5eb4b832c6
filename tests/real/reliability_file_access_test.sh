#!/bin/sh
# The card file and its folder as the real program finds them: a file it may
# not read (status 254, and a line on stderr), a file replaced by a folder
# between two Lectures, a FIFO or an endless device in its place, and working
# folders whose names have no Windows-1252 form, that are longer than 240 or
# 4300 characters, or that are renamed once the program has started. Nothing
# crashes or hangs; each ends as promised.
set -eu
tonebell=$1
. "$(dirname "$0")/reliability_lib.sh"
start_x
start_jack_monitor

fresh() {
  [ -z "${program_pid:-}" ] || stop_program
  midi_mark
  run_program "$@"
}

# Lecture on a folder without a card file: the missing-file alert, closed by
# its button, and nothing played.
check_missing_alert() {
  xdotool key alt+g l
  check "$1: the missing-file alert opens" 'wait_for popup_shown'
  xdotool key Return
  check "$1: its button closes it" 'wait_for popup_gone'
  check "$1: nothing is played" '[ -z "$(notes_seen)" ]'
}

step "a card file that may not be read"
locked="$work/locked"
mkdir "$locked"
chmod 755 "$locked"
printf 'ab\n' >"$locked/tonebell.txt"
chmod 000 "$locked/tonebell.txt"
if [ "$(id -u)" -eq 0 ]; then
  # Root reads every file, so the program runs as nobody, from a copy it
  # may run, with the leak list of a sanitized build copied where it may
  # read it; Xvfb takes every local client.
  guest="$work/guest"
  mkdir "$guest"
  cp "$tonebell" "$guest/tonebell"
  chmod 755 "$guest" "$guest/tonebell"
  guest_lsan=${LSAN_OPTIONS:-}
  list=$(echo "$guest_lsan" | tr ':' '\n' | sed -n 's/^suppressions=//p')
  if [ -n "$list" ]; then
    cp "$list" "$guest/leaks.supp"
    chmod 644 "$guest/leaks.supp"
    guest_lsan=$(echo "$guest_lsan" | tr ':' '\n' | sed "s|^suppressions=.*|suppressions=$guest/leaks.supp|" | paste -sd:)
  fi
  chown 65534:65534 "$guest"
  saved=$tonebell
  tonebell="$guest/tonebell"
  silent=yes
  # libjack makes nobody's JACK metadata database, which only nobody's own
  # JACK server would remove; it goes once the program has ended.
  guest_db=/dev/shm/jack_db-65534
  [ -e "$guest_db" ] && guest_db_was=yes || guest_db_was=no
  fresh "$locked" env HOME="$guest" XDG_RUNTIME_DIR="$guest" LSAN_OPTIONS="$guest_lsan" \
    setpriv --reuid=65534 --regid=65534 --clear-groups
  tonebell=$saved
  silent=no
else
  fresh "$locked"
fi
xdotool key alt+g l
check "the fatal error box opens" 'wait_window "^Erreur$"'
check "nothing is played" '[ -z "$(notes_seen)" ]'
xdotool key Return
wait_end
check "unreadable card file: status 254 (status $status, after $took)" '[ "$status" = 254 ]'
check "and stderr tells why" \
  'grep -Fqx "tonebell: tonebell.txt: cannot be opened: Permission denied (error -2)" "$work/tonebell.log"'
[ "${guest_db_was:-yes}" = yes ] || rm -rf "$guest_db"

step "a card file replaced by a folder between two Lectures"
swapped="$work/swapped"
mkdir "$swapped"
printf 'ab\n' >"$swapped/tonebell.txt"
fresh "$swapped"
xdotool key alt+g l
check "the first Lecture plays the file" "wait_midi 2 '^90 '"
# Esc ends the final wait once the last note is over.
wait_midi 2 '^80 '
xdotool key Escape
rm "$swapped/tonebell.txt"
mkdir "$swapped/tonebell.txt"
midi_mark
check_missing_alert "a folder in the card file's place"
rmdir "$swapped/tonebell.txt"
printf 'c\n' >"$swapped/tonebell.txt"
xdotool key alt+g l
check "a file back in its place plays again" "wait_midi 1 '^90 63 7f'"
wait_midi 1 '^80 63 00'
xdotool key Escape
quit_by_menu
check "replaced by a folder: quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'

step "a FIFO and an endless device in the card file's place"
# Neither is a file: opening the FIFO would wait for a writer, and the
# device would never end.
for kind in fifo device; do
  folder="$work/$kind"
  mkdir "$folder"
  case $kind in
    fifo) mkfifo "$folder/tonebell.txt"; what="a FIFO" ;;
    device) ln -s /dev/zero "$folder/tonebell.txt"; what="a link to /dev/zero" ;;
  esac
  fresh "$folder"
  check_missing_alert "$what"
  quit_by_menu
  check "quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'
done

# Plays the card file of the folder the program runs in ($1 says which), and
# quits. Further arguments go to run_program.
check_plays() {
  what=$1
  shift
  fresh "$@"
  xdotool key alt+g l
  check "$what: the card file plays" "wait_midi 2 '^90 '"
  wait_midi 2 '^80 '
  xdotool key Escape
  quit_by_menu
  check "$what: quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'
}

step "working folders without a Windows-1252 name"
# Cyrillic and Japanese letters, bytes that are not UTF-8, and a backslash,
# which would read back as a separator: the folder's name shows them as "?",
# and that name still leads to it.
for kind in cyrillic japanese bytes backslash; do
  case $kind in
    cyrillic) name=$(printf 'Музыка'); what="Cyrillic letters" ;;
    japanese) name=$(printf '音楽'); what="Japanese letters" ;;
    bytes) name=$(printf 'bad\377\376'); what="bytes that are not UTF-8" ;;
    backslash) name='back\slash'; what="a backslash" ;;
  esac
  folder="$work/$name"
  mkdir "$folder"
  printf 'ab\n' >"$folder/tonebell.txt"
  check_plays "a folder named with $what" "$folder"
done

step "the missing-file alert in a folder with Cyrillic letters"
# Музыка shows as ??????: its alert is the very picture of the alert of a
# folder named ??????, and another name of six letters looks otherwise.
alert_picture() {
  fresh "$@"
  xdotool key alt+g l
  wait_for popup_shown && sleep 0.3
  import -window "$(popups | head -n 1)" "$picture" || true
  xdotool key Return
  check "$what: its button closes the alert" 'wait_for popup_gone'
  quit_by_menu
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
rm "$work/Музыка/tonebell.txt"
mkdir "$work/??????" "$work/abcdef"
what=Музыка picture="$work/cyrillic.png" alert_picture "$work/Музыка"
what=?????? picture="$work/marks.png" alert_picture "$work/??????"
what=abcdef picture="$work/letters.png" alert_picture "$work/abcdef"
check "the alert shows the folder Музыка as ??????" \
  '[ "$(differing "$work/cyrillic.png" "$work/marks.png")" = 0 ]'
check "and the picture tells names apart ($(differing "$work/cyrillic.png" "$work/letters.png") pixels differ)" \
  '[ "$(differing "$work/cyrillic.png" "$work/letters.png")" != 0 ]'

step "the missing-file alert in a folder deleted before the start"
# It shows the folder's last name, as an empty folder of that name shows it.
mkdir "$work/gone"
what="a deleted folder" picture="$work/deleted.png" \
  alert_picture "$work/gone" sh -c 'rmdir "$PWD" && exec "$0"'
mkdir "$work/gone"
what="the folder made again" picture="$work/again.png" alert_picture "$work/gone"
check "the alert shows the deleted folder by its last name" \
  '[ "$(differing "$work/deleted.png" "$work/again.png")" = 0 ]'

step "a working folder renamed once the program has started"
mkdir "$work/before"
printf 'ab\n' >"$work/before/tonebell.txt"
fresh "$work/before"
mv "$work/before" "$work/after"
xdotool key alt+g l
check "the card file of the renamed folder plays" "wait_midi 2 '^90 '"
sleep 0.2
xdotool key Escape
quit_by_menu
check "renamed folder: quits with status 0 (status $status)" '[ "$status" = 0 ]'

step "a working folder with accented letters"
folder="$work/$(printf 'Musique é €')"
mkdir "$folder"
printf 'ab\n' >"$folder/tonebell.txt"
check_plays "accented letters" "$folder"

step "working folders of more than 240 and 4300 characters"
part=$(printf '%0100d' 0 | tr 0 d)
long="$work/$part/$part/$part"
mkdir -p "$long"
printf 'ab\n' >"$long/tonebell.txt"
check_plays "a folder $(printf '%s' "$long" | wc -c) characters deep" "$long"

# Deeper than a path may be: the program goes down the last half of it
# from the first.
name=$(printf '%0195d' 0 | tr 0 e)
half=$name
for _ in $(seq 10); do half="$half/$name"; done
deep="$work/deep/$half"
mkdir -p "$deep"
(cd "$deep" && mkdir -p "$half" && printf 'ab\n' >"$half/tonebell.txt")
check_plays "a folder $(($(printf '%s' "$deep" | wc -c) + 1 + ${#half})) characters deep" "$deep" env -C "$half"

# Longer than the alert's 1000 characters of text: the alert shows the
# folder's name shortened.
longer="$long/$part/$part/$part/$part/$part/$part/$part/$part/$part"
mkdir -p "$longer"
fresh "$longer"
check_missing_alert "a folder $(printf '%s' "$longer" | wc -c) characters deep"
quit_by_menu
check "quits with status 0 (status $status, after $took)" '[ "$status" = 0 ]'

finish
