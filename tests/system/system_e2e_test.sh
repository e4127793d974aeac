#!/usr/bin/env bash
# The system as a user meets it, under tmux with the real programs: build
# the user guide, open it with TALEMO, open an entry, follow links three
# windows deep and back, search, set a bookmark, quit, start again, jump to
# the bookmark, quit; a packed database through the starter; the work
# directory gone afterwards, also when the viewer is ended with SIGTERM.
# Usage: system_e2e_test.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/system_lib.sh"

screen() { t capture-pane -p -t main; }
# Waits until the screen shows TEXT (fixed string), up to 5 seconds.
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
keys() { t send-keys -t main "$@"; sleep 0.3; }
leftovers() { ls "$TMPDIR" | grep -c '^talemo-' ; }

db=$work/db
mkdir -p "$db"
cp "$data"/TALEMO.UPD "$data"/TALEMO.CFG "$data"/TALEMO.MSG "$data"/TAL_OVL.MSG "$data"/HELLO.BAT "$data"/LOGO.GIF "$db"/

# The run command's path: build the guide with TAL_CRE, open it with TALEMO.
(cd "$db" && "$bin"/TAL_CRE TALEMO --description "Talemo user guide" </dev/null 2>"$work/build.log") ||
  fail "TAL_CRE failed: $(cat "$work/build.log")"
t new-session -d -s main -x 80 -y 25 "cd '$db' && '$bin'/TALEMO TALEMO; echo \"STATUS=\$?\"; sleep 60"
wait_for "TALEMO" || fail "the list did not appear"
screen | grep -qF "Welcome to Talemo" || fail "first entry not listed"

# Title search for the journey entry, open it, follow three links deep.
keys F1
keys -l "journey"
keys Enter
wait_for "A journey through nested windows" || fail "title search did not find the journey"
keys Enter
wait_for "Journey◄  a walk five windows deep" || fail "the document did not open"
keys Enter
wait_for "Harbour◄  the old harbour" || fail "level 1 nested window did not open"
keys Enter
wait_for "Lighthouse◄  the lighthouse" || fail "level 2 nested window did not open"
keys Enter
wait_for "Lamp room◄  the lamp room" || fail "level 3 nested window did not open"
screen | grep -qF "Level 3" || fail "the third nested window does not say Level 3"
keys Escape
keys Escape
keys Escape
wait_for "Journey◄  a walk five windows deep" || fail "Esc did not climb back to the document"
screen | grep -qF "Level " && fail "a nested window is still shown"

# Bookmark: one line down, set it, back to the list, quit.
keys Down
keys M-m
keys Escape
wait_for "Esc Quit" || fail "Esc did not return to the list"
keys Escape
wait_for "STATUS=0" || fail "the viewer did not end with status 0"
[ "$(leftovers)" = 0 ] || fail "work directory left behind after a normal end"

# Start again: the bookmark was written to the user's own index file.
t kill-session -t main
t new-session -d -s main -x 80 -y 25 "cd '$db' && '$bin'/TALEMO TALEMO; echo \"STATUS=\$?\"; sleep 60"
wait_for "Welcome to Talemo" || fail "second start: no list"
keys F1
keys -l "journey"
keys Enter
keys Enter
wait_for "Journey◄  a walk five windows deep" || fail "second start: document did not open"
first_row() { screen | sed -n 2p; }
before=$(first_row)
keys M-j
for _ in $(seq 50); do
  after=$(first_row)
  [ "$before" != "$after" ] && break
  sleep 0.1
done
[ "$before" != "$after" ] || fail "Alt-J did not move to the bookmark"
echo "$after" | grep -qF "Journey◄  a walk" && fail "Alt-J stayed on the first line"
keys Escape
keys Escape
wait_for "STATUS=0" || fail "second start: the viewer did not end with status 0"
t kill-session -t main

# A packed database through the starter.
packed=$work/packed
mkdir -p "$packed"
cp "$db"/TALEMO.UPD "$db"/TALEMO.MSG "$db"/TAL_OVL.MSG "$packed"/
sed 's/^COMPRESSION=.*/COMPRESSION=ON\r/' "$db"/TALEMO.CFG >"$packed"/TALEMO.CFG
(cd "$packed" && "$bin"/TAL_CRE TALEMO --description "Packed" </dev/null 2>"$work/pack.log") ||
  fail "packed build failed: $(cat "$work/pack.log")"
[ -f "$packed/TALEMO.DBC" ] && [ ! -f "$packed/TALEMO.DB" ] || fail "packing did not leave TALEMO.DBC alone"
t new-session -d -s main -x 80 -y 25 "cd '$packed' && '$bin'/TALEMO TALEMO; echo \"STATUS=\$?\"; sleep 60"
wait_for "Welcome to Talemo" || fail "the packed database did not open"
keys Enter
wait_for "Talemo is a hypertext document database" || fail "the packed database's text is not readable"

# SIGTERM to the viewer: the terminal comes back and the work directory goes.
# This run's viewer: its command tail names the work directory under this
# test's own folder (other runs on the machine have viewers of their own).
pid=$(pgrep -n -f "TAL_OVL .*$(basename "$work")") || fail "no TAL_OVL process"
[ -n "${pid:-}" ] && kill -TERM "$pid"
wait_for "STATUS=" || fail "the starter did not end after SIGTERM to the viewer"
[ "$(leftovers)" = 0 ] || fail "work directory left behind after SIGTERM"
t kill-session -t main

[ -f "$packed/TALEMO.DB" ] && fail "the starter unpacked into the user's directory"
ls "$XDG_CACHE_HOME"/talemo/TALEMO-*.DB >/dev/null 2>&1 || fail "the packed text is not in the unpack cache"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "system end-to-end: all checks passed"
