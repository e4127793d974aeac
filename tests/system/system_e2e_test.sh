#!/usr/bin/env bash
# The system as a user meets it, under tmux with the real programs: build
# the user guide, open it with TALEMO, open an entry, follow links three
# windows deep and back, search, set a bookmark, quit, start again, jump to
# the bookmark, quit; a packed database through the starter; the work
# directory gone afterwards, also when the viewer is ended with SIGTERM.
# Usage: system_e2e_test.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/system_lib.sh"

leftovers() { ls "$TMPDIR" | grep -c '^talemo-' ; }

db=$WORK/db
mkdir -p "$db"
cp "$data"/TALEMO.UPD "$data"/TALEMO.CFG "$data"/TALEMO.MSG "$data"/TAL_OVL.MSG "$data"/HELLO.BAT "$data"/LOGO.GIF "$db"/

# The run command's path: build the guide with TAL_CRE, open it with TALEMO.
(cd "$db" && "$bin"/TAL_CRE TALEMO --description "Talemo user guide" </dev/null 2>"$WORK/build.log") ||
  fail "TAL_CRE failed: $(cat "$WORK/build.log")"
start main 80 25 "cd '$db' && '$bin'/TALEMO TALEMO; echo \"STATUS=\$?\"; sleep 60"
wait_for main "TALEMO" || fail "the list did not appear"
wait_for main "Welcome to Talemo" || fail "first entry not listed"

# Title search for the journey entry, open it, follow three links deep.
keys main F1
keys main -l "journey"
keys main Enter
wait_for main "A journey through nested windows" || fail "title search did not find the journey"
keys main Enter
wait_for main "Journey◄  a walk five windows deep" || fail "the document did not open"
keys main Enter
wait_for main "Harbour◄  the old harbour" || fail "level 1 nested window did not open"
keys main Enter
wait_for main "Lighthouse◄  the lighthouse" || fail "level 2 nested window did not open"
keys main Enter
wait_for main "Lamp room◄  the lamp room" || fail "level 3 nested window did not open"
wait_for main "Level 3" || fail "the third nested window does not say Level 3"
keys main Escape
wait_for main "Level 2" || fail "Esc did not climb back to the second nested window"
keys main Escape
wait_for main "Level 1" || fail "Esc did not climb back to the first nested window"
keys main Escape
wait_for main "Journey◄  a walk five windows deep" || fail "Esc did not climb back to the document"
wait_gone main "Level " || fail "a nested window is still shown"

# Bookmark: one line down, set it, back to the list, quit.
keys main Down
keys main M-m
keys main Escape
wait_for main "Esc Quit" || fail "Esc did not return to the list"
keys main Escape
wait_for main "STATUS=0" || fail "the viewer did not end with status 0"
[ "$(leftovers)" = 0 ] || fail "work directory left behind after a normal end"

# Start again: the bookmark was written to the user's own index file.
t kill-session -t main
start main 80 25 "cd '$db' && '$bin'/TALEMO TALEMO; echo \"STATUS=\$?\"; sleep 60"
wait_for main "Welcome to Talemo" || fail "second start: no list"
keys main F1
keys main -l "journey"
keys main Enter
keys main Enter
wait_for main "Journey◄  a walk five windows deep" || fail "second start: document did not open"
first_row() { capture main && line 2; }
before=$(first_row)
keys main M-j
for _ in $(seq 250); do
  after=$(first_row)
  [ "$before" != "$after" ] && break
  sleep 0.02
done
[ "$before" != "$after" ] || fail "Alt-J did not move to the bookmark"
echo "$after" | grep -qF "Journey◄  a walk" && fail "Alt-J stayed on the first line"
keys main Escape
wait_for main "Esc Quit" || fail "second start: Esc did not return to the list"
keys main Escape
wait_for main "STATUS=0" || fail "second start: the viewer did not end with status 0"
t kill-session -t main

# A packed database through the starter.
packed=$WORK/packed
mkdir -p "$packed"
cp "$db"/TALEMO.UPD "$db"/TALEMO.MSG "$db"/TAL_OVL.MSG "$packed"/
sed 's/^COMPRESSION=.*/COMPRESSION=ON\r/' "$db"/TALEMO.CFG >"$packed"/TALEMO.CFG
(cd "$packed" && "$bin"/TAL_CRE TALEMO --description "Packed" </dev/null 2>"$WORK/pack.log") ||
  fail "packed build failed: $(cat "$WORK/pack.log")"
[ -f "$packed/TALEMO.DBC" ] && [ ! -f "$packed/TALEMO.DB" ] || fail "packing did not leave TALEMO.DBC alone"
start main 80 25 "cd '$packed' && '$bin'/TALEMO TALEMO; echo \"STATUS=\$?\"; sleep 60"
wait_for main "Welcome to Talemo" || fail "the packed database did not open"
keys main Enter
wait_for main "Talemo is a hypertext document database" || fail "the packed database's text is not readable"

# SIGTERM to the viewer: the terminal comes back and the work directory goes.
# This run's viewer: its command tail names the work directory under this
# test's own folder (other runs on the machine have viewers of their own).
pid=$(pgrep -n -f "TAL_OVL .*$(basename "$WORK")") || fail "no TAL_OVL process"
[ -n "${pid:-}" ] && kill -TERM "$pid"
wait_for main "STATUS=" || fail "the starter did not end after SIGTERM to the viewer"
[ "$(leftovers)" = 0 ] || fail "work directory left behind after SIGTERM"
t kill-session -t main

[ -f "$packed/TALEMO.DB" ] && fail "the starter unpacked into the user's directory"
ls "$XDG_CACHE_HOME"/talemo/TALEMO-*.DB >/dev/null 2>&1 || fail "the packed text is not in the unpack cache"

finish "system end-to-end: all checks passed"
