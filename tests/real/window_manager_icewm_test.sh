#!/bin/sh
# The main window under icewm.
set -eu
tonebell=$1
wm=icewm
. "$(dirname "$0")/window_manager_check.sh"
