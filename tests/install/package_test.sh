#!/bin/sh
# Builds the Debian package into a scratch folder and checks it without
# installing it: its control fields, its contents, and lintian's verdict.
set -eu
build=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
deb=$out/tonebell_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb" >&2; ls "$out" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tonebell ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = sound ] || fail "Section is $(field Section)"
[ "$(field Maintainer)" = "Tonebell team <team@vexalune.example>" ] || fail "Maintainer is $(field Maintainer)"
field Description | head -1 | grep -q . || fail "no Description"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the Description has no long part"
# Depends names the package of every library the program is linked with, and
# what it loads by name.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/ *(.*//; s/ //g')
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
needed=$(readelf -d "$build/src/tonebell" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in $needed; do
  owner=$(dpkg -S "/usr/lib/$triplet/$library" 2>/dev/null || dpkg -S "/lib/$triplet/$library" 2>/dev/null) ||
    { fail "no package holds $library"; continue; }
  package=${owner%%:*}
  echo "$depends" | grep -qxF "$package" || fail "Depends lacks $package (for $library): $(field Depends)"
done
for package in libc6 libfontconfig1 timgm6mb-soundfont; do
  echo "$depends" | grep -qxF "$package" || fail "Depends lacks $package: $(field Depends)"
done

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/tonebell \
  ./usr/share/applications/tonebell.desktop \
  ./usr/share/icons/hicolor/32x32/apps/tonebell.png \
  ./usr/share/icons/hicolor/48x48/apps/tonebell.png \
  ./usr/share/icons/hicolor/scalable/apps/tonebell.svg \
  ./usr/share/man/man1/tonebell.1.gz \
  ./usr/share/man/fr/man1/tonebell.1.gz \
  ./usr/share/doc/tonebell/copyright \
  ./usr/share/doc/tonebell/changelog.gz; do
  echo "$contents" | grep -q " $file\$" || fail "the package lacks $file"
done
echo "$contents" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' ||
  fail "files not owned by root: $(echo "$contents" | awk '$2 != "root/root"')"

dpkg-deb -x "$deb" "$out/tree"
file -b "$out/tree/usr/bin/tonebell" | grep -q ', stripped' || fail "the program is not stripped"

lintian --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || true
cat "$out/lintian.log"
grep -q '^E:' "$out/lintian.log" && fail "lintian reports errors"

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "package $(basename "$deb"): all checks passed"
