#!/bin/sh
# The manual pages' sources, English and French, as groff and mandoc read
# them: not a warning from either. Each environment variable opens a tagged
# paragraph of its own, not a sentence inside the one before.
# Usage: man_pages_test.sh SOURCE
set -eu
source=$1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# lint PAGE: groff's and mandoc's warnings about PAGE. groff's -k reads the
# page in the coding its first line names, as man does.
lint() {
  groff -k -man -ww -z "$1" 2>&1 || echo "groff failed on $1"
  mandoc -Tlint -W warning "$1" 2>&1 || echo "mandoc found fault with $1"
}

# tags PAGE SECTION: the tags of SECTION's paragraphs as man lays them out, at
# the indent of 7 columns that sets them apart from the text.
tags() {
  LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$1" 2>/dev/null |
    awk -v section="$2" '/^[^ ]/ { inside = ($0 == section) } inside && /^       [^ ]/ { print $1 }'
}

for entry in man/tonebell.1:ENVIRONMENT man/fr/tonebell.1:ENVIRONNEMENT; do
  page=$source/data/${entry%%:*}
  section=${entry#*:}
  warnings=$(lint "$page")
  [ -z "$warnings" ] || fail "$page: $warnings"
  found=$(tags "$page" "$section")
  for variable in PIPEWIRE_PROPS DISPLAY JACK_DEFAULT_SERVER TONEBELL_SCALE TONEBELL_OUTPUT \
    TONEBELL_PROGRAM TONEBELL_CHANNEL TONEBELL_NOTE_LENGTH TONEBELL_TRANSPOSE; do
    echo "$found" | grep -qxF "$variable" ||
      fail "$page: $variable has no paragraph of its own in $section (tags: $(echo "$found" | tr '\n' ' '))"
  done
done

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "manual pages: all checks passed"
