#!/bin/sh
# Puts the bench's latest table into its page (docs/performance.md) in
# place of the one there: what lies between the page's two mark lines
# becomes a line about the run and the table as the bench wrote it. The
# rest of the page stays as it is, and no table of an earlier run is kept:
# git has those.
#   bench/doc_table.sh PAGE TABLE SUMMARY
#   bench/doc_table.sh --check PAGE   whether PAGE has its marks, writing nothing
# A page without its two marks, each once and in order, is left as it is,
# with one line on stderr and status 1. The page changes in one rename,
# so an interrupted write leaves the old page whole.
set -eu
usage="usage: bench/doc_table.sh PAGE TABLE SUMMARY | --check PAGE"
begin="<!-- make bench writes the table from here to the end mark; an edit here is lost -->"
end="<!-- the end of make bench's table -->"

check_marks() {
  if [ ! -f "$1" ]; then
    echo "bench: no page $1 for the table" >&2
    return 1
  fi
  first=$(grep -nxF "$begin" "$1" | cut -d: -f1)
  last=$(grep -nxF "$end" "$1" | cut -d: -f1)
  case $first$last in
    *[!0-9]*) ok=no ;;
    *) ok=yes ;;
  esac
  if [ -z "$first" ] || [ -z "$last" ] || [ "$ok" = no ] || [ "$first" -ge "$last" ]; then
    echo "bench: $1 needs the two lines that mark its table, each once, in this order:" >&2
    printf '  %s\n' "$begin" "$end" >&2
    return 1
  fi
}

if [ "${1:-}" = --check ]; then
  check_marks "${2:?$usage}"
  exit
fi
page=${1:?$usage}
table=${2:?$usage}
summary=${3:?$usage}
check_marks "$page"
[ -r "$table" ] || { echo "bench: no table $table" >&2; exit 1; }

new=$(mktemp "$page.XXXXXX")
trap 'rm -f "$new"' EXIT
# Paths and the summary reach awk through its environment, which it takes
# as they are (its -v would read backslashes as escapes).
TABLE=$table SUMMARY=$summary awk -v begin="$begin" -v end="$end" '
  $0 == end { inside = 0 }
  !inside { print }
  $0 == begin {
    inside = 1
    # The table without the blank lines at its two ends.
    n = 0
    while ((getline line < ENVIRON["TABLE"]) > 0) rows[++n] = line
    from = 1
    while (from <= n && rows[from] ~ /^[ \t]*$/) from++
    to = n
    while (to >= from && rows[to] ~ /^[ \t]*$/) to--
    print ""
    print ENVIRON["SUMMARY"]
    print ""
    print "```text"
    for (i = from; i <= to; i++) print rows[i]
    print "```"
    print ""
  }' "$page" >"$new"
chmod "$(stat -c %a "$page")" "$new"
mv "$new" "$page"
trap - EXIT
