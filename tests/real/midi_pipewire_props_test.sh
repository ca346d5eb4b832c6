#!/bin/sh
# Our JACK node on PipeWire is the program of the PulseAudio stream: the
# application Tonebell with its icon, still Tonebell:Tonebell to JACK, and
# it lets the graph rest while idle and unlinked. A user's own
# PIPEWIRE_PROPS are kept beside ours, and a user's node.always-process
# wins.
set -eu
tonebell=$1
. "$(dirname "$0")/midi_lib.sh"
. "$(dirname "$0")/pipewire_lib.sh"

start_desktop
start_pipewire
export LD_LIBRARY_PATH="$pw_jack_lib"
in_tune_folder "abc"
port_there() { jack_lsp 2>/dev/null | grep -qx Tonebell:Tonebell; }
prop() { pw_node_prop Tonebell "$1"; }

for props in "" "{ media.role = Music }" "{ node.always-process = true }"; do
  step "PIPEWIRE_PROPS '$props'"
  if [ -n "$props" ]; then export PIPEWIRE_PROPS="$props"; fi
  start_program
  unset PIPEWIRE_PROPS
  wait_for port_there
  check "our node: application.name $(prop application.name), application.icon-name $(prop application.icon-name), node.description $(prop node.description)" \
    '[ "$(prop application.name)" = Tonebell ] && [ "$(prop application.icon-name)" = tonebell ] &&
     [ "$(prop node.description)" = Tonebell ]'
  case $props in
    *media.role*)
      check "the user's media.role is kept ($(prop media.role))" '[ "$(prop media.role)" = Music ]' ;;
    *always-process*)
      check "the user's node.always-process wins ($(prop node.always-process))" '[ "$(prop node.always-process)" = true ]' ;;
  esac
  case $props in
    *always-process*) ;;
    *)
      sleep 3
      state=$(pw_node_state Tonebell || true)
      check "idle and unlinked, our node does not keep the graph running (it is $state)" '[ "$state" != running ]' ;;
  esac
  quit_quietly
done
finish
