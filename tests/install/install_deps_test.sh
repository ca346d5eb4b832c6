#!/bin/sh
# scripts/install-deps against stand-ins for dpkg-query, apt-get and sudo: a
# package counts as present only in dpkg's state "install ok installed", and
# the package lists are fetched only when apt cannot install without them.
set -eu
script=$1/scripts/install-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir "$work/bin"
# dpkg-query -W -f=FORMAT PACKAGE: the lines of status/PACKAGE, one per
# architecture; no file, an unknown package. Every other package is installed.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
eval "package=\${$#}"
if [ -f "$STUB/status/$package" ]; then
  cat "$STUB/status/$package"
elif [ -f "$STUB/status/unknown-$package" ]; then
  echo "dpkg-query: no packages found matching $package" >&2
  exit 1
else
  echo "install ok installed"
fi
STUB
# apt-get: logs its words; a simulation fails while the lists lack a package
# (no-lists), an install fails once when the archive has moved on (old-lists).
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$STUB/log"
case " $* " in
  *" update "*) rm -f "$STUB/no-lists" "$STUB/old-lists" ;;
  *" --simulate "*) [ ! -f "$STUB/no-lists" ] ;;
  *" install "*) [ ! -f "$STUB/no-lists" ] && [ ! -f "$STUB/old-lists" ] ;;
esac
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\ncat >/dev/null\n' >"$work/bin/debconf-set-selections"
chmod +x "$work/bin/"*

# run NAME [FLAG...]: runs the script with the statuses in status/; a flag is
# no-lists, old-lists or none. Leaves the apt-get calls in $work/log.
run() {
  name=$1
  shift
  rm -f "$work/log" "$work/no-lists" "$work/old-lists"
  touch "$work/log"
  for flag in "$@"; do [ "$flag" = none ] || touch "$work/$flag"; done
  STUB=$work PATH="$work/bin:$PATH" sh "$script" >"$work/out" 2>&1 || fail "$name: install-deps failed: $(cat "$work/out")"
}
# The installs of exactly these packages, and the updates of the lists.
installs() { grep ' install ' "$work/log" | grep -v -e '--simulate' | grep -c " $1\$" || true; }
updates() { grep -c ' update' "$work/log" || true; }

# What dpkg says of a package, and whether install-deps then installs it.
mkdir "$work/status"
while IFS='|' read -r package status expected; do
  rm -f "$work/status/"*
  case $status in
    unknown) touch "$work/status/unknown-$package" ;;
    *) printf '%b\n' "$status" >"$work/status/$package" ;;
  esac
  run "$package in \"$status\""
  if [ "$expected" = present ]; then
    [ -s "$work/log" ] && fail "$package in \"$status\" counted as missing: $(cat "$work/log")"
  else
    [ "$(installs "$package")" -eq 1 ] || fail "$package in \"$status\" was not installed: $(cat "$work/log")"
  fi
done <<'CASES'
sox|install ok installed|present
sox|install ok installed\ndeinstall ok config-files|present
sox|unknown|missing
sox|not-installed ok not-installed|missing
sox|deinstall ok config-files|missing
sox|install ok unpacked|missing
sox|install ok half-configured|missing
sox|install ok half-installed|missing
sox|install ok triggers-awaited|missing
sox|install ok triggers-pending|missing
sox|install reinstreq half-installed|missing
sox|deinstall ok installed|missing
sox|hold ok installed|missing
CASES

# The lists are fetched only when apt cannot do without them.
rm -f "$work/status/"*
printf 'install ok unpacked\n' >"$work/status/xvfb"
printf 'install ok half-configured\n' >"$work/status/sox"
while read -r flag expected_updates expected_installs; do
  run "lists: $flag" "$flag"
  [ "$(updates)" -eq "$expected_updates" ] ||
    fail "lists $flag: $(updates) updates, not $expected_updates: $(cat "$work/log")"
  [ "$(installs "xvfb sox")" -eq "$expected_installs" ] ||
    fail "lists $flag: not installed $expected_installs times: $(cat "$work/log")"
done <<'CASES'
none 0 1
no-lists 1 1
old-lists 1 2
CASES

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "install-deps: all checks passed"
