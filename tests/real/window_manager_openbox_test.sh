#!/bin/sh
# The main window under openbox.
set -eu
tonebell=$1
wm=openbox
. "$(dirname "$0")/window_manager_check.sh"
