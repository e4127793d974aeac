#!/usr/bin/env bash
# The shelf under tmux with the real programs: two databases put on the
# user's shelf with TAL_CRE --install, then TALEMO TOPIC with several
# matches (the pick window: a row chosen opens its document, Esc there
# goes to that database's list and Esc in the list back to the window, Esc
# in the window ends), with one match, with none, NAME:TOPIC and
# NAME:ENTRY:LINE (the entry's title is its line 1).
# Before them, -k and -K from a shell, -K also on a packed database, and
# a book put on the shelf by TAL_IMP --install.
# Usage: shelf_e2e_test.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/system_lib.sh"

export HOME=$WORK/home XDG_DATA_HOME= XDG_CONFIG_HOME=
export TALEMO_PATH=$HOME/.local/share/talemo/shelf
src=$WORK/src
mkdir -p "$src" "$HOME"
cp "$data"/TALEMO.CFG "$data"/TALEMO.MSG "$data"/TAL_OVL.MSG "$src"/
lines() { i=1; while [ $i -le 30 ]; do printf 'Line %s of %s\r\n' $i "$1"; i=$((i + 1)); done; }
{
  printf 'Chmod\r\n'; lines "the first chmod"
  printf '@#$\r\nOther\r\n'; lines "first other"
} > "$src"/ONE.UPD
{
  printf 'Chmod bits\r\n'; lines "the second chmod"
  printf '@#$\r\nUnique\r\n'; lines "unique"
} > "$src"/TWO.UPD
for name in ONE TWO; do
  (cd "$src" && "$bin"/TAL_CRE --description "Book $name" --install $name </dev/null \
    >"$WORK/$name.log" 2>&1) || fail "TAL_CRE --install $name failed: $(cat "$WORK/$name.log")"
done
# A packed one, whose text -K reads through the unpack cache.
mkdir -p "$src/packed"
sed 's/^COMPRESSION=.*/COMPRESSION=ON/' "$data"/TALEMO.CFG > "$src/packed/TALEMO.CFG"
cp "$data"/TALEMO.MSG "$src/packed/"
printf 'Packed\r\nA line of packed words\r\n' > "$src/packed/PACKED.UPD"
(cd "$src/packed" && "$bin"/TAL_CRE --description "Packed" --install PACKED </dev/null \
  >"$WORK/PACKED.log" 2>&1) || fail "TAL_CRE --install PACKED failed: $(cat "$WORK/PACKED.log")"
[ -f "$TALEMO_PATH/PACKED.DBC" ] || fail "the packed database's archive is not on the shelf"
# TAL_IMP --install: imported, built and put on the shelf in one run.
mkdir -p "$src/book"
printf '# Imported page\n\nSome text.\n' > "$src/book/a.md"
(cd "$src/book" && "$bin"/TAL_IMP --install a.md BOOK </dev/null >"$WORK/BOOK.log" 2>&1) ||
  fail "TAL_IMP --install failed: $(cat "$WORK/BOOK.log")"
rm -r "$src"/ONE.* "$src"/TWO.* "$src/packed" "$src/book"
found=$(cd "$src" && "$bin"/TALEMO -K "PACKED WORDS" 2>"$WORK/K.err")
[ "$found" = "PACKED:1:2: A line of packed words" ] ||
  fail "-K over the packed database gave '$found' ($(cat "$WORK/K.err"))"
found=$(cd "$src" && "$bin"/TALEMO -k imported page)
[ "$found" = "BOOK:1: Imported page" ] || fail "-k found no imported page: '$found'"
found=$(cd "$src" && "$bin"/TALEMO -k chmod)
[ "$found" = "ONE:1: Chmod
TWO:1: Chmod bits" ] || fail "-k chmod gave '$found'"
run() { start main 80 25 "cd '$src' && '$bin'/TALEMO $1; echo \"STATUS=\$?\"; sleep 60"; }

# Several matches: the pick window over the list, with a row a database.
run chmod
wait_for main "ONE: Chmod" || fail "no pick window"
wait_for main "TWO: Chmod bits" || fail "the second match is not offered"
wait_for main "2 databases" || fail "the window does not count the databases"
keys main Down
keys main Enter
wait_for main "Line 1 of the second chmod" || fail "the chosen row did not open its document"
keys main Escape
wait_for main "Esc Quit" || fail "Esc in the document did not go to its list"
wait_for main "Unique" || fail "the list is not the chosen database's"
keys main Escape
wait_for main "ONE: Chmod" || fail "Esc in the list did not come back to the pick window"
keys main Escape
wait_for main "STATUS=0" || fail "Esc in the pick window did not end TALEMO"
t kill-session -t main

# One match opens at once; none is said and ends with status 1.
run unique
wait_for main "Line 1 of unique" || fail "the one match did not open"
keys main Escape
wait_for main "Esc Quit" || fail "Esc in the one match's document did not go to its list"
keys main Escape
wait_for main "STATUS=0" || fail "the one match did not end with status 0"
t kill-session -t main
run nosuch
wait_for main "STATUS=1" || fail "no match did not end with status 1"
shows main "no entry for nosuch on the shelf" || fail "no match was not said"
t kill-session -t main

# NAME:TOPIC in that database alone; NAME:ENTRY:LINE with that line on top.
run one:other
wait_for main "Line 1 of first other" || fail "NAME:TOPIC did not open"
t kill-session -t main
run one:1:12:
wait_for main "Line 11 of the first chmod" || fail "NAME:ENTRY:LINE did not open"
wait_line main 2 "│Line 11 of the first chmod                                                    │" ||
  fail "line 12 is not the page's top line"
t kill-session -t main
finish "shelf end-to-end run passed"
