# Other desktops than lib.sh's: a screen of any size, the window managers
# users run, and the frame they put around a window. Source it after lib.sh.
#
#   start_xvfb_sized WIDTHxHEIGHT   Xvfb of that size; exports DISPLAY
#   start_window_manager NAME       openbox, xfwm4, fluxbox or icewm, until it manages windows
#   frame_of WINDOW                 the child of the root that holds it
#   outer_of WINDOW                 its rectangle, border included: "x y width height"

start_xvfb_sized() {
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  track $xvfb_pid
  wait_for test -s "$work/display"
  export DISPLAY=":$(cat "$work/display")"
}

# Each stops with the test, and whatever it started with it.
start_window_manager() {
  case $1 in
    openbox)
      start_openbox
      return
      ;;
    xfwm4)
      # Its settings live in xfconf, a D-Bus service: a bus of the test's
      # own, whose going ends the service it started.
      dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-address=4 \
        4>"$work/bus" 2>"$work/dbus.log" &
      track $!
      wait_for test -s "$work/bus"
      DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
      export DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE=1
      xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 &
      ;;
    fluxbox)
      # Its default style sets a wallpaper through a helper that fails here
      # and says so in a window of its own.
      mkdir -p "$HOME/.fluxbox"
      printf 'background: none\n' >"$HOME/.fluxbox/overlay"
      fluxbox >"$work/wm.log" 2>&1 &
      ;;
    icewm)
      icewm >"$work/wm.log" 2>&1 &
      ;;
    *)
      echo "no such window manager: $1" >&2
      return 1
      ;;
  esac
  track $!
  # A window manager redirects the root's children and names itself there.
  wait_for sh -c 'xwininfo -root -events | grep -q SubstructureRedirect &&
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

frame_of() {
  window=$1
  root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  while :; do
    parent=$(xwininfo -id "$window" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$parent" = "$root" ] && break
    window=$parent
  done
  echo "$window"
}

# xwininfo's corner is the border's.
outer_of() {
  info=$(xwininfo -id "$1")
  border=$(echo "$info" | sed -n 's/.*Border width: *//p')
  echo "$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')" \
    "$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')" \
    "$(($(echo "$info" | sed -n 's/.*Width: *//p') + 2 * border))" \
    "$(($(echo "$info" | sed -n 's/.*Height: *//p') + 2 * border))"
}
