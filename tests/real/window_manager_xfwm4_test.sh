#!/bin/sh
# The main window under xfwm4.
set -eu
tonebell=$1
wm=xfwm4
. "$(dirname "$0")/window_manager_check.sh"
