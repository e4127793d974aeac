#!/usr/bin/env bash
# TAL_IMP with the real programs: --build runs TAL_CRE on the new source
# (in UTF-8, whatever the TALEMO.CFG there says), TAL_UPD gives the same
# bytes back, man's work files are gone afterwards, and a folder name with
# blanks works throughout.
# Usage: import_e2e_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
data=$2

work=$(mktemp -d)
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

db="$work/my docs"
mkdir -p "$db/book"
cp "$data"/TALEMO.MSG "$db"/
printf '# Start\n\nSee [[Next]].\n' >"$db/book/a.md"
printf '# Next\n\nBack to [the start](a.md).\n' >"$db/book/b.md"
(cd "$db" && "$bin"/TAL_IMP --build book GUIDE </dev/null 2>"$work"/import.log)
status=$?
[ $status -eq 0 ] || fail "TAL_IMP --build ended with $status: $(cat "$work"/import.log)"
[ -f "$db"/GUIDE.NDX ] && [ -f "$db"/GUIDE.KEY ] || fail "--build made no database"
grep -q 'GUIDE.UPD: 2 entries, 2 links' "$work"/import.log || fail "no closing line: $(cat "$work"/import.log)"
cp "$db"/GUIDE.UPD "$work"/imported.UPD
(cd "$db" && "$bin"/TAL_UPD GUIDE </dev/null 2>"$work"/update.log) || fail "TAL_UPD: $(cat "$work"/update.log)"
cmp -s "$db"/GUIDE.UPD "$work"/imported.UPD || fail "TAL_UPD does not give the imported bytes back"

# Manual pages: man's output goes through a private directory that is gone
# afterwards.
printf '.TH X 1\n.SH NAME\nx \\- a page\n.SH DESCRIPTION\nText.\n' >"$db/x.1"
(cd "$db" && "$bin"/TAL_IMP --man --build ./x.1 PAGE </dev/null 2>"$work"/man.log) ||
  fail "TAL_IMP --man: $(cat "$work"/man.log)"
[ -f "$db"/PAGE.NDX ] || fail "no database of the page"
[ -z "$(ls "$TMPDIR")" ] || fail "left behind in TMPDIR: $(ls "$TMPDIR")"

[ $failures -eq 0 ] && echo "import e2e: all passed"
exit $((failures > 0))
