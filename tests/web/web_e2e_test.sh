#!/usr/bin/env bash
# TAL_WEB with the real programs: a packed database is unpacked into a
# private temporary directory and never next to the user's files, the
# directory is gone afterwards, the site holds no host path; a damaged
# archive ends with status 1 and a message naming it.
# Usage: web_e2e_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
data=$2

work=$(mktemp -d)
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

db=$work/db
mkdir -p "$db"
cp "$data"/TALEMO.MSG "$db"/
sed 's/^COMPRESSION=.*/COMPRESSION=ON/' "$data"/TALEMO.CFG >"$db"/TALEMO.CFG
printf 'Harbours\r\n\x10Sea map\x11\r\nnorth and south\r\n@#$\r\nLinks\r\nsee \xaeSea map\xaf\r\n' \
  >"$db"/PACKED.UPD
(cd "$db" && "$bin"/TAL_CRE --description "Packed" PACKED </dev/null 2>"$work"/build.log) ||
  fail "TAL_CRE: $(cat "$work"/build.log)"
[ -f "$db"/PACKED.DBC ] && [ ! -f "$db"/PACKED.DB ] || fail "the database is not packed"
before=$(cd "$db" && ls | sort)

(cd "$db" && "$bin"/TAL_WEB PACKED "$work"/site </dev/null 2>"$work"/web.log)
status=$?
[ $status -eq 0 ] || fail "TAL_WEB ended with $status: $(cat "$work"/web.log)"
grep -q 'unpacking PACKED.DB from PACKED.DBC' "$work"/web.log || fail "no word of unpacking"
grep -q '<a href="sea-map.html#k-SEAMAP">Sea map</a>' "$work"/site/links.html ||
  fail "the link of the packed text is missing"
[ "$(cd "$db" && ls | sort)" = "$before" ] || fail "files appeared next to the database"
[ -z "$(ls "$TMPDIR")" ] || fail "left behind in TMPDIR: $(ls "$TMPDIR")"
if grep -rqF -e "$work" -e "$TMPDIR" "$work"/site; then fail "the site names a host path"; fi

# A damaged archive: named, status 1, nothing left behind.
printf 'not an archive' >"$db"/PACKED.DBC
(cd "$db" && "$bin"/TAL_WEB PACKED "$work"/site2 </dev/null 2>"$work"/web2.log)
status=$?
[ $status -eq 1 ] || fail "a damaged archive ended with $status"
grep -q 'PACKED.DBC' "$work"/web2.log || fail "the damaged archive is not named: $(cat "$work"/web2.log)"
[ -z "$(ls "$TMPDIR")" ] || fail "left behind in TMPDIR after a failure: $(ls "$TMPDIR")"
[ ! -e "$work"/site2 ] || fail "a site was begun from a damaged archive"

if [ $failures -eq 0 ]; then echo "web end to end: all checks passed"; fi
exit $((failures > 0))
