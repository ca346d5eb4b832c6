#!/bin/sh
# The main window under fluxbox.
set -eu
tonebell=$1
wm=fluxbox
. "$(dirname "$0")/window_manager_check.sh"
