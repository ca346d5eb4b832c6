#!/bin/sh
# scripts/install-deps against stand-ins for dpkg, dpkg-query, apt-get and
# sudo: a package counts as present only in dpkg's state "install ok
# installed", and the package lists are fetched only when apt cannot install
# without them. Each set (run, package, test, bench, fuzz, arm64) installs
# what its make target needs and no more, and says what and why first, and
# what apt upgrades with it; the arm64 set adds its architecture to dpkg
# first; a SoundFont that makes itself the system's default-GM leaves the
# choice as it was. Root needs no sudo, and anyone else without it is told
# so.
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
# architecture; no file, an unknown package. Every other package is installed,
# unless the file none-installed says that none is.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
eval "package=\${$#}"
if [ -f "$STUB/none-installed" ]; then
  exit 1
elif [ -f "$STUB/status/$package" ]; then
  cat "$STUB/status/$package"
elif [ -f "$STUB/status/unknown-$package" ]; then
  echo "dpkg-query: no packages found matching $package" >&2
  exit 1
else
  echo "install ok installed"
fi
STUB
# dpkg: the foreign architectures are the lines of the file foreign; an added
# one is logged and written there.
cat >"$work/bin/dpkg" <<'STUB'
#!/bin/sh
case $1 in
  --print-foreign-architectures) cat "$STUB/foreign" 2>/dev/null || true ;;
  --add-architecture) echo "dpkg $*" >>"$STUB/log" && echo "$2" >>"$STUB/foreign" ;;
  *) echo "dpkg stand-in: $*" >&2; exit 2 ;;
esac
STUB
# apt-get: logs its words; a simulation fails while the lists lack a package
# (no-lists), and prints the file simulated; an install fails once when the
# archive has moved on (old-lists) and always when the archive is broken
# (broken). While the file locked holds a count above 0, each call but a
# simulation fails on the lock.
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$STUB/log"
case " $* " in *" --simulate "*) [ ! -f "$STUB/simulated" ] || cat "$STUB/simulated" ;; esac
case " $* " in *" --simulate "*) ;; *)
  if [ -f "$STUB/locked" ] && [ "$(cat "$STUB/locked")" -gt 0 ]; then
    echo $(($(cat "$STUB/locked") - 1)) >"$STUB/locked"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    exit 100
  fi ;;
esac
case " $* " in
  *" install "*) [ ! -f "$STUB/broken" ] || { echo "E: Unable to locate package sox" >&2; exit 100; } ;;
esac
# Installing FluidR3 makes it the system's default SoundFont where the
# file takes-over says so, as its higher priority does in auto mode.
case " $* " in
  *" install -y "*" fluid-soundfont-gm "*)
    [ ! -f "$STUB/takes-over" ] || for name in default-GM.sf2 default-GM.sf3; do
      echo /usr/share/sounds/sf2/FluidR3_GM.sf2 >"$STUB/alternative-$name"
    done ;;
esac
case " $* " in
  *" update "*) rm -f "$STUB/no-lists" "$STUB/old-lists" ;;
  *" --simulate "*) [ ! -f "$STUB/no-lists" ] ;;
  *" install "*) [ ! -f "$STUB/no-lists" ] && [ ! -f "$STUB/old-lists" ] ;;
esac
STUB
printf '#!/bin/sh\necho sudo >>"$STUB/log"\nexec "$@"\n' >"$work/bin/sudo"
# update-alternatives --query NAME | --quiet --set NAME PATH, on the files
# alternative-NAME; a set is logged.
cat >"$work/bin/update-alternatives" <<'STUB'
#!/bin/sh
case $1 in
  --query) [ ! -f "$STUB/alternative-$2" ] || echo "Value: $(cat "$STUB/alternative-$2")" ;;
  --quiet) echo "update-alternatives $*" >>"$STUB/log" && echo "$4" >"$STUB/alternative-$3" ;;
  *) echo "update-alternatives stand-in: $*" >&2; exit 2 ;;
esac
STUB
printf '#!/bin/sh\n[ $# -gt 0 ] || cat >/dev/null\n' >"$work/bin/debconf-set-selections"
chmod +x "$work/bin/"*

# run NAME [FLAG...]: runs the script for the set $set_name with the statuses
# in status/; a flag is no-lists, old-lists or none. Leaves the apt-get calls
# in $work/log, what it said in $work/out.
set_name="test"
run() {
  name=$1
  shift
  rm -f "$work/log" "$work/no-lists" "$work/old-lists"
  touch "$work/log"
  for flag in "$@"; do [ "$flag" = none ] || touch "$work/$flag"; done
  STUB=$work PATH="$work/bin:$PATH" /bin/sh "$script" "$set_name" >"$work/out" 2>&1 ||
    fail "$name: install-deps failed: $(cat "$work/out")"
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

# The packages of each set, from a machine that has none of them.
rm -f "$work/status/"*
touch "$work/none-installed"
# The packages the last run installed, one a line.
installed_set() { sed -n 's/.* install -y --no-install-recommends //p' "$work/log" | tail -n 1 | tr ' ' '\n' | sort; }
for set_name in run package test bench fuzz arm64; do
  run "$set_name set"
  installed_set >"$work/set-$set_name"
  [ -s "$work/set-$set_name" ] || fail "the $set_name set installed nothing: $(cat "$work/log")"
  [ "$(sort -u "$work/set-$set_name" | wc -l)" -eq "$(wc -l <"$work/set-$set_name")" ] ||
    fail "the $set_name set names a package twice: $(uniq -d "$work/set-$set_name")"
  # Each is named, after its reason, before the install.
  for package in $(cat "$work/set-$set_name"); do
    grep '^  [^:]*: ' "$work/out" | sed 's/^[^:]*://' | tr ' ' '\n' | grep -qxF "$package" ||
      fail "the $set_name set does not say why it installs $package"
  done
  head -n 1 "$work/out" | grep -qx "install-deps: installing $(wc -l <"$work/set-$set_name") packages of the $set_name set:" ||
    fail "the $set_name set does not say what it installs: $(head -n 1 "$work/out")"
done
set_name="test"
# Each set holds the one before it.
for pair in run:package package:test test:bench test:fuzz package:arm64; do
  lacking=$(comm -23 "$work/set-${pair%%:*}" "$work/set-${pair#*:}")
  [ -z "$lacking" ] || fail "the ${pair#*:} set lacks the ${pair%%:*} set's $lacking"
done
# make run builds the program and plays the demo on Xvfb with openbox into
# PulseAudio (scripts/run-demo, scripts/demo-headless), and needs nothing
# that only the tests, the benchmarks, the package or the fuzzer use.
for package in g++ make cmake pkg-config librsvg2-bin libx11-dev libfluidsynth-dev libpulse-dev \
  libjack-jackd2-dev fonts-dejavu-core timgm6mb-soundfont xvfb openbox x11-utils xdotool pulseaudio \
  pulseaudio-utils imagemagick sox; do
  grep -qxF "$package" "$work/set-run" || fail "the run set lacks $package"
done
for package in libgtest-dev libxtst-dev librtmidi-dev jackd2 pipewire xfwm4 wmctrl fluidsynth timidity \
  lintian appstream mandoc dpkg-dev clang qemu-system-x86 linux-image-amd64; do
  grep -qxF "$package" "$work/set-run" && fail "the run set installs $package"
done
for package in dpkg-dev file; do
  grep -qxF "$package" "$work/set-package" || fail "the package set lacks $package"
done
grep -qxF clang "$work/set-test" && fail "the test set installs clang, which only make fuzz uses"
grep -qxF fluid-soundfont-gm "$work/set-test" && fail "the test set installs FluidR3, which only make bench uses"
grep -qxF fluid-soundfont-gm "$work/set-bench" || fail "the bench set lacks fluid-soundfont-gm"
grep -qxF clang "$work/set-fuzz" || fail "the fuzz set lacks clang"
# The arm64 set cross-builds and runs arm64 programs; the arm64 jackd, which
# would replace the machine's, is unpacked by its pass, not installed.
for package in crossbuild-essential-arm64 pkgconf:arm64 qemu-user-static libjack-jackd2-dev:arm64 \
  libfluidsynth-dev:arm64 libgtest-dev:arm64 libjack-jackd2-0:arm64; do
  grep -qxF "$package" "$work/set-arm64" || fail "the arm64 set lacks $package"
done
grep -qxF jackd2:arm64 "$work/set-arm64" && fail "the arm64 set installs jackd2:arm64, which removes jackd2"
for set_name in run package test bench fuzz; do
  grep -q -e ':arm64$' -e '^qemu-user' "$work/set-$set_name" && fail "the $set_name set installs arm64 packages"
done
set_name="test"

# The system's default SoundFont after the bench set's FluidR3: the choice
# it had stays, whether FluidR3 took it over or not, and one the system
# never had (no default-GM.sf3) is not made.
set_name="bench"
while read -r takes_over sf2_before sf3_before expected_sets; do
  rm -f "$work/takes-over" "$work/alternative-"*
  [ "$takes_over" = no ] || touch "$work/takes-over"
  [ "$sf2_before" = none ] || echo "$sf2_before" >"$work/alternative-default-GM.sf2"
  [ "$sf3_before" = none ] || echo "$sf3_before" >"$work/alternative-default-GM.sf3"
  run "FluidR3 taking over: $takes_over"
  for name in sf2 sf3; do
    if [ "$name" = sf2 ]; then before=$sf2_before; else before=$sf3_before; fi
    [ "$before" = none ] && continue
    after=$(cat "$work/alternative-default-GM.$name")
    [ "$after" = "$before" ] || fail "FluidR3 taking over $takes_over: default-GM.$name is $after, not $before"
  done
  sets=$(grep -c '^update-alternatives .*--set' "$work/log" || true)
  [ "$sets" -eq "$expected_sets" ] ||
    fail "FluidR3 taking over $takes_over: $sets choices set, not $expected_sets: $(cat "$work/log")"
done <<'CASES'
yes /usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2 2
yes /usr/share/sounds/sf2/TimGM6mb.sf2 none 1
no /usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2 0
CASES
rm -f "$work/takes-over" "$work/alternative-"*
set_name="test"

# The arm64 set adds arm64 to dpkg's architectures unless it is there, and
# then fetches the package lists, before it installs.
set_name="arm64"
while read -r foreign expected_adds expected_updates; do
  rm -f "$work/foreign"
  [ "$foreign" = none ] || echo "$foreign" >"$work/foreign"
  run "arm64 set beside $foreign"
  adds=$(grep -c '^dpkg --add-architecture arm64$' "$work/log" || true)
  [ "$adds" -eq "$expected_adds" ] || fail "arm64 set beside $foreign: $adds adds of arm64, not $expected_adds: $(cat "$work/log")"
  [ "$(updates)" -eq "$expected_updates" ] ||
    fail "arm64 set beside $foreign: $(updates) updates, not $expected_updates: $(cat "$work/log")"
  order=$(grep -v -e '--simulate' "$work/log" | sed -n 's/^dpkg --add-architecture.*/add/p; s/^apt-get .* update$/update/p; s/^apt-get .* install .*/install/p' | tr '\n' ' ')
  case $expected_adds in
    1) [ "$order" = "add update install " ] || fail "arm64 set beside $foreign: $order, not add, update, install" ;;
    0) [ "$order" = "install " ] || fail "arm64 set beside $foreign: $order, not install alone" ;;
  esac
  grep -q "adding arm64 to dpkg's architectures" "$work/out" && said=1 || said=0
  [ "$said" -eq "$expected_adds" ] || fail "arm64 set beside $foreign: the added architecture said $said times: $(cat "$work/out")"
done <<'CASES'
none 1 1
i386 1 1
arm64 0 0
CASES
rm -f "$work/foreign"
set_name="test"

# What apt upgrades with the missing packages (a library's amd64 twin, to the
# version of the arm64 one) is named before the install; what it newly
# installs is not; nothing is removed to make room.
cat >"$work/simulated" <<'EOF'
Inst libx11-6 [2:1.8.4-2+deb12u1] (2:1.8.4-2+deb12u2 Debian:12.11/stable [amd64])
Inst libx11-6:arm64 (2:1.8.4-2+deb12u2 Debian:12.11/stable [arm64])
Inst libexpat1 [2.5.0-1] (2.5.0-1+deb12u1 Debian:12.11/stable [amd64])
Conf libx11-6 (2:1.8.4-2+deb12u2 Debian:12.11/stable [amd64])
EOF
run "upgrades"
grep -qx 'install-deps: with them apt upgrades 2 installed packages to their new versions:' "$work/out" &&
  grep -qx '  libx11-6 libexpat1' "$work/out" || fail "the upgrades are not named: $(cat "$work/out")"
grep -q 'libx11-6:arm64' "$work/out" && fail "a new package is named as an upgrade: $(cat "$work/out")"
grep ' install -y ' "$work/log" | grep -q -e '--no-remove' || fail "the install may remove packages: $(cat "$work/log")"
rm -f "$work/simulated"

# A set name is needed, and a wrong one installs nothing.
for args in "" "tests" "run test"; do
  rm -f "$work/log"
  touch "$work/log"
  status=0
  # shellcheck disable=SC2086
  STUB=$work PATH="$work/bin:$PATH" /bin/sh "$script" $args >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "install-deps \"$args\": status $status, not 2"
  [ -s "$work/log" ] && fail "install-deps \"$args\" ran apt-get: $(cat "$work/log")"
  grep -q '^usage: ' "$work/out" || fail "install-deps \"$args\" gives no usage: $(cat "$work/out")"
done

# --check installs nothing: its status says whether the set is all there.
for state in installed none-installed; do
  rm -f "$work/log" "$work/none-installed"
  touch "$work/log"
  [ $state = installed ] || touch "$work/none-installed"
  status=0
  STUB=$work PATH="$work/bin:$PATH" /bin/sh "$script" --check test >"$work/out" 2>&1 || status=$?
  [ $state = installed ] && expected=0 || expected=1
  [ "$status" -eq "$expected" ] || fail "--check test with every package $state: status $status, not $expected"
  [ -s "$work/log" ] && fail "--check ran apt-get: $(cat "$work/log")"
  [ -s "$work/out" ] && fail "--check said something: $(cat "$work/out")"
done

# Root without sudo installs, without sudo; anyone else without it is told to
# be root, and nothing runs. PATH holds only what the script calls.
mkdir "$work/nosudo"
for tool in cat grep wc env mktemp rm sed sleep head; do ln -s "$(command -v "$tool")" "$work/nosudo/$tool"; done
for stub in dpkg-query apt-get debconf-set-selections; do ln -s "$work/bin/$stub" "$work/nosudo/$stub"; done
for uid in 0 1000; do
  printf '#!/bin/sh\necho %s\n' "$uid" >"$work/nosudo/id"
  chmod +x "$work/nosudo/id"
  rm -f "$work/log"
  touch "$work/log"
  status=0
  STUB=$work PATH="$work/nosudo" /bin/sh "$script" run >"$work/out" 2>&1 || status=$?
  if [ "$uid" -eq 0 ]; then
    [ "$status" -eq 0 ] || fail "root without sudo: status $status: $(cat "$work/out")"
    grep -q ' install -y ' "$work/log" || fail "root without sudo installed nothing: $(cat "$work/log")"
    grep -qx sudo "$work/log" && fail "root called sudo"
  else
    [ "$status" -eq 1 ] || fail "a user without sudo: status $status, not 1"
    [ -s "$work/log" ] && fail "a user without sudo ran apt-get: $(cat "$work/log")"
    grep -q '^install-deps: missing: .*; install them as root (there is no sudo)$' "$work/out" ||
      fail "a user without sudo is not told why: $(cat "$work/out")"
  fi
done
rm -f "$work/none-installed"

# The package manager's lock held by another process: waited for, said
# once; held beyond the bound, or any other failure: one line on what failed
# and what to run, and the status 1.
rm -f "$work/status/"*
printf 'install ok unpacked\n' >"$work/status/sox"
# lock_case NAME LOCKED_CALLS BROKEN BOUND EXPECTED_STATUS EXPECTED_LAST_LINE
while IFS='|' read -r name locked broken bound expected_status expected_line; do
  rm -f "$work/log" "$work/broken"
  touch "$work/log"
  echo "$locked" >"$work/locked"
  [ "$broken" = no ] || touch "$work/broken"
  status=0
  STUB=$work PATH="$work/bin:$PATH" INSTALL_DEPS_LOCK_WAIT=$bound /bin/sh "$script" test >"$work/out" 2>&1 || status=$?
  [ "$status" -eq "$expected_status" ] || fail "$name: status $status, not $expected_status: $(cat "$work/out")"
  [ "$(grep -c 'waiting for its lock' "$work/out")" -le 1 ] || fail "$name: the wait is said more than once"
  tail -n 1 "$work/out" | grep -qx "$expected_line" || fail "$name: the last line is not $expected_line: $(cat "$work/out")"
done <<'CASES'
locked for two calls|2|no|30|0|install-deps: the package manager is busy (apt-get, process 4242); waiting for its lock, 30 s at most
locked beyond the bound|1000|no|2|1|install-deps: cannot install the test set's 1 package: the package manager's lock was still held after 2 s; run \(sudo \)\?apt-get install sox, then make again
a package the archive lacks|0|yes|30|1|install-deps: cannot install the test set's 1 package: apt-get failed, as it says above; run \(sudo \)\?apt-get install sox, then make again
CASES
rm -f "$work/locked" "$work/broken"

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "install-deps: all checks passed"
