#!/bin/sh
# The rows of a bench table whose result is MISSED, one a line, each named
# by its section (the line after a blank one), the heading within it if
# any, and its row after the row it is indented under:
#   JACK at 64 frames, 15 busy processes / spacing error: mean / p99
#   bench/missed_rows.sh TABLE
set -eu
awk '
  # A label ends where its columns start, two spaces on; a heading'"'"'s at
  # its first ":" or ";" too, where its figures follow.
  function label(text, heading) {
    sub(/^ +/, "", text); sub(/  .*/, "", text)
    if (heading) { sub(/[:;].*/, "", text) }
    return text
  }
  /^$/ { fresh = 1; next }
  /^[^ ]/ {
    if (fresh) { section = label($0, 1); heading = "" } else heading = label($0, 1)
    fresh = 0; depth = 0
    if (/ MISSED$/) print section (heading == "" ? "" : " / " heading)
    next
  }
  {
    fresh = 0
    name = label($0, 0)
    if (name == "") next
    # The rows above it, by their indents: its parent is the last less indented.
    match($0, /^ */)
    while (depth > 0 && indent[depth] >= RLENGTH) depth--
    row = (depth > 0 ? above[depth] " / " : "") name
    depth++; indent[depth] = RLENGTH; above[depth] = name
    if (/ MISSED$/) print section (heading == "" ? "" : " / " heading) " / " row
  }' "$1"
