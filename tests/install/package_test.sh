#!/bin/sh
# Builds the Debian package as `make package` does, in a build folder of its
# own, and checks it without installing it: its control fields, its contents,
# Debian's hardening and stripping, lintian's pedantic verdict, and what
# software centres make of its AppStream metainfo. A cross build (given the
# multiarch triplet it builds for) checks the package of that architecture.
# Usage: package_test.sh BUILD VERSION SOURCE [TRIPLET]
set -eu
build=$1
version=$2
source=$3
arch=$(dpkg --print-architecture)
[ -z "${4:-}" ] || arch=$(dpkg-architecture -t "$4" -qDEB_HOST_ARCH 2>/dev/null)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The folder stays, so that a second run builds only what changed; it runs
# alone, so it takes a few processors.
if ! "$source/scripts/build-package" "$build/package" 4 "$arch" >"$out/build.log" 2>&1; then
  cat "$out/build.log" >&2
  echo "FAIL: the package could not be built" >&2
  exit 1
fi
# The package this build wrote, which build-package names last: the folder
# may hold one an earlier build wrote.
deb=$build/package/tonebell_${version}_$arch.deb
written=$(tail -n 1 "$out/build.log")
[ "$written" = "$deb" ] && [ -f "$deb" ] ||
  { echo "FAIL: the build wrote $written, not $deb" >&2; cat "$out/build.log" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tonebell ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = sound ] || fail "Section is $(field Section)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[ "$(field Maintainer)" = "Tonebell team <team@vexalune.example>" ] || fail "Maintainer is $(field Maintainer)"
field Description | head -1 | grep -q . || fail "no Description"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the Description has no long part"

dpkg-deb -x "$deb" "$out/tree"
program=$out/tree/usr/bin/tonebell
# Depends names the package of every library the program is linked with, and
# what it loads by name.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/ *(.*//; s/ //g')
triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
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
metainfo=./usr/share/metainfo/example.vexalune.Tonebell.metainfo.xml
for file in ./usr/bin/tonebell \
  ./usr/share/applications/tonebell.desktop \
  $metainfo \
  $(for size in 16 22 24 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x$size/apps/tonebell.png"; done) \
  ./usr/share/icons/hicolor/scalable/apps/tonebell.svg \
  ./usr/share/man/man1/tonebell.1.gz \
  ./usr/share/man/fr/man1/tonebell.1.gz \
  ./usr/share/doc/tonebell/copyright \
  ./usr/share/doc/tonebell/changelog.gz \
  ./usr/share/doc/tonebell/examples/tonebell.txt; do
  echo "$contents" | grep -q " $file\$" || fail "the package lacks $file"
done
echo "$contents" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' ||
  fail "files not owned by root: $(echo "$contents" | awk '$2 != "root/root"')"

# Built with Debian's flags and stripped as Debian strips.
file -b "$program" | grep -q ', stripped' || fail "the program is not stripped"
readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "the program is not linked with -z now"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf -sW --dyn-syms "$program" | grep -q '__[a-z]*_chk@' || fail "the program calls no fortified function"
readelf -sW --dyn-syms "$program" | grep -q '__stack_chk_fail@' || fail "the program has no stack protector"
sections=$(readelf -SW "$program" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
for unneeded in .comment .note; do
  echo "$sections" | grep -qxF "$unneeded" && fail "the program keeps its $unneeded section"
done

# Every tag lintian knows, pedantic and experimental ones included, and no
# override to hide one: none may show.
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
  --fail-on error,warning,info,pedantic,experimental,override "$deb" >"$out/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'running with root privileges' "$out/lintian.log")"

# The AppStream metainfo as the validator reads it, the whole tree with it.
# The reserved .example address can never answer, so its links are not
# fetched (--no-net). Two hints remain, both on the id that the maker's address
# gives: "example" is no top-level domain the validator knows, and the id has
# a capital letter.
known='(cid-maybe-not-rdns|cid-contains-uppercase-letter)'
report=$(appstreamcli validate-tree --pedantic --no-net --no-color "$out/tree" 2>&1) ||
  fail "appstreamcli validate-tree: $report"
hints=$(echo "$report" | grep -E '^ *[EWIP]: ' | grep -vE ": $known " || true)
[ -z "$hints" ] || fail "appstreamcli validate-tree: $hints"
# The screenshot is docs/window.png at the maker's address, with its size.
shape=$(identify -format 'width="%w" height="%h"' "$source/docs/window.png")
grep -qE "<image type=\"source\" $shape>https://www\\.vexalune\\.example/tonebell/docs/window\\.png</image>" \
  "$out/tree/$metainfo" || fail "the metainfo's screenshot is not docs/window.png ($shape)"
grep -qF "<release version=\"$version\"" "$out/tree/$metainfo" || fail "the metainfo has no release $version"
# Every link leads to the maker's address and nowhere else.
strangers=$(grep -oE '[a-z]+://[^<" ]*' "$out/tree/$metainfo" | grep -vE '^https://www\.vexalune\.example(/|$)' || true)
[ -z "$strangers" ] || fail "the metainfo links elsewhere: $strangers"

# What a software centre gets: the catalog composed from the package's tree
# holds the program, with its desktop entry's categories and its icons.
appstreamcli compose --no-net --print-report=full --origin tonebell \
  --result-root="$out/catalog" "$out/tree" >"$out/compose.log" 2>&1 || fail "appstreamcli compose: $(cat "$out/compose.log")"
# Its report is coloured whatever it is told.
hints=$(sed "s/$(printf '\033')\[[0-9;]*m//g" "$out/compose.log" | grep -E '^ *[EWIP]: ' | grep -vE ": asv-$known\$" || true)
[ -z "$hints" ] || fail "appstreamcli compose: $hints"
catalog=$(zcat "$out/catalog/usr/share/swcatalog/xml/tonebell.xml.gz" 2>/dev/null || true)
for line in "<id>example.vexalune.Tonebell</id>" "<category>Music</category>" "<icon type=\"stock\">tonebell</icon>" \
  '<icon type="cached" width="64" height="64">example.vexalune.Tonebell.png</icon>' \
  '<icon type="cached" width="128" height="128">example.vexalune.Tonebell.png</icon>'; do
  echo "$catalog" | grep -qF -- "$line" || fail "the catalog lacks $line"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "package $(basename "$deb"): all checks passed (lintian --pedantic: no tag; appstreamcli: valid)"
