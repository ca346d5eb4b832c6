#!/bin/sh
# doc_table.sh against pages and tables made here:
# - a new table takes the old one's place between the marks, with the
#   run's line above it; the page around it stays byte for byte, and a
#   second run keeps only its own table;
# - the table's lines are copied as they are (backslashes, "&", "%"),
#   without the blank lines at its ends, those inside kept;
# - a page without its marks, with one twice or in the wrong order is left
#   as it was, with status 1, and no temporary beside it;
# - the repository's docs/performance.md takes a table.
#   doc_table_test.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tool="$here/doc_table.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

begin="<!-- make bench writes the table from here to the end mark; an edit here is lost -->"
end="<!-- the end of make bench's table -->"

# A page: prose, the marks around an old table, prose after.
printf '%s\n' "# Performance" "" "How it measures." "" "$begin" "" "old summary" "" '```text' "old row" '```' "" \
  "$end" "" "After the table." >"$dir/page.md"
printf '%s\n' "" "" "Tonebell benchmark, now" "" '  spacing \t & 100 % \\ met' "  last row" "" >"$dir/table"
printf '%s\n' "# Performance" "" "How it measures." "" "$begin" "" "From a run: every goal was met." "" '```text' \
  "Tonebell benchmark, now" "" '  spacing \t & 100 % \\ met' "  last row" '```' "" "$end" "" "After the table." \
  >"$dir/expected.md"
"$tool" "$dir/page.md" "$dir/table" "From a run: every goal was met." || fail "the table was not written (status $?)"
cmp -s "$dir/page.md" "$dir/expected.md" || { fail "the page is not as expected"; diff "$dir/expected.md" "$dir/page.md" || true; }

printf '%s\n' "second table" >"$dir/table2"
"$tool" "$dir/page.md" "$dir/table2" "A second run." || fail "the second table was not written (status $?)"
grep -q "Tonebell benchmark, now" "$dir/page.md" && fail "the first table stayed beside the second"
[ "$(grep -c '^```text$' "$dir/page.md")" = 1 ] || fail "the page holds more than one table"
grep -qx "second table" "$dir/page.md" || fail "the second table is missing"
[ "$(tail -n 1 "$dir/page.md")" = "After the table." ] || fail "the prose after the table changed"

# Pages that cannot take a table, each left as it was.
bad() {
  printf '%s\n' "$@" >"$dir/bad.md"
  cp "$dir/bad.md" "$dir/bad.before"
  status=0
  "$tool" "$dir/bad.md" "$dir/table" "x" 2>"$dir/err" || status=$?
  [ "$status" = 1 ] || fail "a page of lines \"$*\": status $status, not 1"
  [ -s "$dir/err" ] || fail "a page of lines \"$*\": no error said"
  cmp -s "$dir/bad.md" "$dir/bad.before" || fail "a page of lines \"$*\" was changed"
  "$tool" --check "$dir/bad.md" 2>/dev/null && fail "--check takes a page of lines \"$*\""
  rm -f "$dir/bad.before"
}
bad "# no marks" "text"
bad "$begin" "text"
bad "text" "$end"
bad "$end" "text" "$begin"
bad "$begin" "$end" "$begin" "$end"
for left in "$dir"/bad.md.*; do
  [ ! -e "$left" ] || fail "a temporary stayed beside a page: $left"
done

# The page the bench writes has its marks.
cp "$here/../docs/performance.md" "$dir/performance.md"
"$tool" --check "$dir/performance.md" || fail "docs/performance.md cannot take the bench's table"
"$tool" "$dir/performance.md" "$dir/table2" "A run." || fail "docs/performance.md took no table"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
