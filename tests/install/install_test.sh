#!/bin/sh
# Installs the build into a fresh prefix and checks what a desktop needs of it:
# the program, a valid desktop entry, icons in the palette's colours, both
# manual pages rendering cleanly, and the copyright notice.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in \
  bin/tonebell \
  share/applications/tonebell.desktop \
  share/icons/hicolor/32x32/apps/tonebell.png \
  share/icons/hicolor/48x48/apps/tonebell.png \
  share/icons/hicolor/scalable/apps/tonebell.svg \
  share/man/man1/tonebell.1.gz \
  share/man/fr/man1/tonebell.1.gz \
  share/doc/tonebell/copyright \
  share/doc/tonebell/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/tonebell" ] || fail "bin/tonebell is not executable"

# The desktop entry.
entry=$prefix/share/applications/tonebell.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
for line in "Exec=tonebell" "Icon=tonebell" "Terminal=false" "Categories=AudioVideo;Audio;Music;" \
  "Comment[fr]=Joue un texte comme une mélodie de cloches"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done

# The bitmaps: PNG squares drawn only in the 16 colours of the palette.
palette="#000000 #800000 #008000 #808000 #000080 #800080 #008080 #C0C0C0
#808080 #FF0000 #00FF00 #FFFF00 #0000FF #FF00FF #00FFFF #FFFFFF"
for size in 32 48; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/tonebell.png
  shape=$(identify -format '%m %w %h' "$png" 2>&1) || fail "identify $png: $shape"
  [ "$shape" = "PNG $size $size" ] || fail "${size}x$size icon is $shape"
  colors=$(convert "$png" -alpha off -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | sort -u)
  for color in $colors; do
    echo "$palette" | grep -qw "$color" || fail "${size}x$size icon holds $color, not of the palette"
  done
  [ "$(echo "$colors" | wc -l)" -eq 5 ] || fail "${size}x$size icon has colours $colors"
  opaque=$(convert "$png" -alpha extract -format '%[fx:minima]' info:)
  [ "$opaque" = 0 ] && fail "${size}x$size icon has transparent pixels"
done

# The scalable icon shows the same picture as the bitmap: rendered at 32 x 32,
# most of its pixels are close to the bitmap's (about 100 differ at the edges,
# where the SVG is smoothed; a mirrored picture differs in over 200).
svg=$prefix/share/icons/hicolor/scalable/apps/tonebell.svg
rsvg-convert -w 32 -h 32 -b '#000080' "$svg" -o "$prefix/svg.png" || fail "rsvg-convert cannot draw $svg"
if [ -f "$prefix/svg.png" ]; then
  differing=$(compare -metric AE -fuzz 40% "$prefix/svg.png" \
    "$prefix/share/icons/hicolor/32x32/apps/tonebell.png" null: 2>&1 || true)
  [ "${differing%%.*}" -lt 130 ] || fail "the SVG icon differs from the bitmap in $differing of 1024 pixels"
fi

# The manual pages render without a warning, and say what the program does.
for page in man/man1 man/fr/man1; do
  file=$prefix/share/$page/tonebell.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$file" 2>/dev/null)
  for word in tonebell.txt aconnect Tonebell:0 JACK FluidSynth 244 248 254 62 128 --render= --card=; do
    echo "$text" | grep -qF -- "$word" || fail "man $page does not mention $word"
  done
done

grep -q "Copyright: .*Tonebell team" "$prefix/share/doc/tonebell/copyright" ||
  fail "the copyright notice names no holder"

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "installed files: all checks passed"
