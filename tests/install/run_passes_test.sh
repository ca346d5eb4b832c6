#!/bin/sh
# tests/run-passes over stand-in passes: every pass runs whatever the one
# before gave, the last lines count them all and name each failed test
# after its pass, and the status says whether any failed.
set -eu
runner=$1/tests/run-passes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/passes.mk" <<'EOF_MK'
good-test:
	@echo "100% tests passed, 0 tests failed out of 10"
bad-test:
	@printf '%s\n' "90% tests passed, 2 tests failed out of 20" "" "The following tests FAILED:" \
	  "	  3 - real.one_test (Failed)" "	 17 - Suite.Case (Timeout)" "Errors while running CTest"; exit 8
broken-test:
	@echo "the build failed"; exit 2
EOF_MK
printf '#!/bin/sh\nexec make -f "%s" "$@"\n' "$work/passes.mk" >"$work/make"
chmod +x "$work/make"
failures=0
while IFS='|' read -r passes expected_status expected_tail; do
  status=0
  # shellcheck disable=SC2086
  "$runner" "$work/make" $passes >"$work/out" 2>&1 || status=$?
  tail_lines=$(sed -n '/^tests: /,$p' "$work/out" | tr '\n' ';')
  if [ "$status" != "$expected_status" ] || [ "$tail_lines" != "$expected_tail" ]; then
    echo "FAIL: $passes: status $status, ended with \"$tail_lines\", not $expected_status, \"$expected_tail\""
    failures=$((failures + 1))
  fi
done <<'CASES'
good-test good-test|0|tests: 20 passed, 0 failed;
bad-test good-test|1|tests: 28 passed, 2 failed;  bad: real.one_test;  bad: Suite.Case;
broken-test bad-test good-test|1|tests: 28 passed, 3 failed;  broken: (the pass itself, status 2: see its output above);  bad: real.one_test;  bad: Suite.Case;
CASES
[ "$failures" -eq 0 ] && echo "run-passes: all checks passed"
