#!/bin/sh
# Installs the build into a fresh prefix and checks what a desktop needs of it:
# the program, a valid desktop entry, the AppStream metainfo, icons of every
# size drawn from the scalable one, both manual pages rendering cleanly, the
# sample tune, and the copyright notice.
set -eu
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

sizes="16 22 24 32 48 64 128 256"
metainfo_id=example.vexalune.Tonebell
for file in \
  bin/tonebell \
  share/applications/tonebell.desktop \
  share/metainfo/$metainfo_id.metainfo.xml \
  $(for size in $sizes; do echo "share/icons/hicolor/${size}x$size/apps/tonebell.png"; done) \
  share/icons/hicolor/scalable/apps/tonebell.svg \
  share/man/man1/tonebell.1.gz \
  share/man/fr/man1/tonebell.1.gz \
  share/doc/tonebell/copyright \
  share/doc/tonebell/changelog.gz \
  share/doc/tonebell/examples/tonebell.txt; do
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

# The bitmaps: PNG squares of every size, drawn from the scalable icon. Its
# ground, disc and face lie where the window's icon has them, and its edges
# are smoothed: a bitmap stretched pixel by pixel has the 5 colours only.
svg=$prefix/share/icons/hicolor/scalable/apps/tonebell.svg
for size in $sizes; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/tonebell.png
  shape=$(identify -format '%m %w %h' "$png" 2>&1) || { fail "identify $png: $shape"; continue; }
  [ "$shape" = "PNG $size $size" ] || fail "${size}x$size icon is $shape"
  # The centre of pixel (x, y) of the 32 x 32 picture, at this size.
  at() { awk -v s="$size" -v x="$1" -v y="$2" 'BEGIN { printf "%d,%d", (x + 0.5) * s / 32, (y + 0.5) * s / 32 }'; }
  seen=$(convert "$png" -format "%[hex:p{$(at 0 0)}] %[hex:p{$(at 4 16)}] %[hex:p{$(at 16 7)}]" info:)
  [ "$seen" = "000080 FFFF00 FF00FF" ] ||
    fail "${size}x$size icon: ground, disc and face are $seen, not 000080 FFFF00 FF00FF"
  colors=$(identify -format %k "$png")
  [ "$colors" -gt 16 ] || fail "${size}x$size icon has $colors colours: not drawn from $svg"
  opaque=$(convert "$png" -alpha extract -format '%[fx:minima]' info:)
  [ "$opaque" = 1 ] || fail "${size}x$size icon has transparent pixels"
done

# The sample tune, byte for byte.
cmp -s "$prefix/share/doc/tonebell/examples/tonebell.txt" "$source/examples/tonebell.txt" ||
  fail "the sample tune is not installed"

# The manual pages render without a warning, and say what the program does.
for page in man/man1 man/fr/man1; do
  file=$prefix/share/$page/tonebell.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$file" 2>/dev/null)
  for word in tonebell.txt /usr/share/doc/tonebell/examples/tonebell.txt aconnect Tonebell:0 JACK FluidSynth 244 248 254 62 128 --render= --card=; do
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
