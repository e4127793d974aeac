#!/usr/bin/env bash
# Scrolling as the terminal shows it, under tmux with the real programs:
# the list and a long document are scrolled line by line (down, then up),
# and after every step the whole pane must hold what the viewer's cell
# grid holds (the screen record of TALEMO_SCREEN_LOG), and its colours
# must be those of a full drawing (the pane before and after a SIGWINCH,
# which has the viewer draw every cell anew, with its attributes). Rows
# that moved are moved by the terminal, so a wrong region or a row left
# undrawn shows here.
# Usage: scroll_e2e_test.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/system_lib.sh"

db=$WORK/db
mkdir -p "$db"
cp "$data"/TALEMO.CFG "$data"/TALEMO.MSG "$data"/TAL_OVL.MSG "$db"/
# 60 entries; the first one 120 lines long, with blank and repeated lines
# among its text, so that rows equal to their neighbours meet the scroll;
# every third title longer than the list is wide, so that the bar and the
# rows it leaves have text to their edge next to short ones.
{
  for e in $(seq 60); do
    if [ $((e % 3)) = 0 ]; then
      printf 'Title %d of the scroll test, long enough to reach past the right edge of the list window\r\n' "$e"
    else
      printf 'Title %d of the scroll test\r\n' "$e"
    fi
    n=8
    [ "$e" = 1 ] && n=120
    for l in $(seq "$n"); do
      case $((l % 7)) in
        0) printf '\r\n' ;;
        3) printf 'the same line again\r\n' ;;
        *) printf 'Line %d of entry %d: %s\r\n' "$l" "$e" "$(printf '%*s' $((l % 40)) '' | tr ' ' 'x')" ;;
      esac
    done
    printf '@#$\r\n'
  done
} >"$db/SCROLL.UPD"
(cd "$db" && "$bin"/TAL_CRE SCROLL --description "Scroll test" </dev/null 2>"$WORK/build.log") ||
  { echo "TAL_CRE failed: $(cat "$WORK/build.log")"; exit 1; }

records() { grep -c '^screen ' "$log" 2>/dev/null || echo 0; }
# Waits until more than $1 records were written (5 s).
wait_record() {
  for _ in $(seq 500); do
    [ "$(records)" -gt "$1" ] && return 0
    sleep 0.01
  done
  return 1
}
# The last record's text, and the pane's, both without trailing blanks (a
# command substitution leaves out the blank rows at the end).
last_record() {
  awk '/^screen /{n=$4; text=""; next} n>0{sub(/[ \t]+$/, ""); text=text $0 "\n"; n--} END{printf "%s", text}' "$log"
}
# The pane's screen part: the margin of a larger terminal cut off.
pane() {
  capture main && awk -v top="$top" -v left="$left" 'NR > top && NR <= top + 25 {
    if (substr($0, 1, left) ~ /^ *$/) $0 = substr($0, left + 1)
    sub(/[ \t]+$/, ""); print }' "$WORK/pane"
}
# Waits until the pane holds the last record's text (5 s).
wait_pane() {
  local record
  record=$(last_record)
  for _ in $(seq 250); do
    [ "$(pane)" = "$record" ] && return 0
    sleep 0.02
  done
  return 1
}
viewer_pid() { awk '/^screen /{p=$2} END{print p}' "$log"; }

# A record is written once its drawing is in the terminal's input, and
# tmux reads a pane's output before it serves a command sent later: once
# the pane holds a record's text, its colours are there too (a step that
# moves only a highlight changes no text).
check_step() {  # label
  local before
  if ! wait_pane; then
    fail "$1: the pane differs from the cell grid"
    diff <(last_record) <(pane) | head -20
    return
  fi
  t capture-pane -e -p -t main >"$WORK/colours.before"
  before=$(records)
  kill -WINCH "$pid"
  wait_record "$before" || { fail "$1: no drawing after SIGWINCH"; return; }
  t capture-pane -e -p -t main >"$WORK/colours.after"
  cmp -s "$WORK/colours.before" "$WORK/colours.after" ||
    fail "$1: the colours differ from a full drawing"
}

step() {  # key label
  local before
  before=$(records)
  t send-keys -t main "$1"
  wait_record "$before" || { fail "$2: nothing drawn"; return; }
  check_step "$2"
}

# Sends KEY COUNT times at once and waits until the last record shows
# TEXT; the moves between are of the kind the single steps check.
jump() {  # key count text label
  local keys=() i
  for i in $(seq "$2"); do keys+=("$1"); done
  t send-keys -t main "${keys[@]}"
  for _ in $(seq 500); do
    last_record | grep -qF -- "$3" && break
    sleep 0.01
  done
  last_record | grep -qF -- "$3" || { fail "$4: the screen never showed $3"; return; }
  check_step "$4"
}
# The list's header field of the current entry.
current() { printf '[%4d of 60' "$1"; }

# A session of the given size (a larger terminal puts a margin around the
# screen, which moves with the rows). The list's highlight moves by single
# steps near the page's edges and at once across the page, then the list
# scrolls LIST lines down and some back up; the long document scrolls DOC
# lines down and some back up, past its blank and repeated lines.
session() {  # columns rows list doc
  local label="$1 x $2"
  log=$WORK/screens.$1
  top=$((($2 - 25) / 2))
  left=$((($1 - 80) / 2))
  start main "$1" "$2" \
    "cd '$db' && TALEMO_SCREEN_LOG='$log' '$bin'/TALEMO SCROLL; sleep 60"
  for _ in $(seq 500); do grep -qF "Title 1 of the scroll test" "$log" 2>/dev/null && break; sleep 0.01; done
  grep -qF "Title 1 of the scroll test" "$log" 2>/dev/null || { fail "$label: the list did not appear"; return; }
  pid=$(viewer_pid)
  check_step "$label: list at start"
  # The list's 20 rows: entry 20 on the last one, then the scroll.
  for i in 1 2 3; do step Down "$label: list, Down $i"; done
  jump Down 16 "$(current 20)" "$label: list, Down to the last row"
  for i in $(seq "$3"); do step Down "$label: list, Down $i past the last row"; done
  for i in 1 2 3; do step Up "$label: list, Up $i"; done
  jump Up 16 "$(current $(($3 + 1)))" "$label: list, Up to the first row"
  for i in $(seq $(($3 * 3 / 4))); do step Up "$label: list, Up $i past the first row"; done
  step Home "$label: list, Home"
  step Enter "$label: document open"
  for i in $(seq "$4"); do step Down "$label: document, Down $i"; done
  for i in $(seq $(($4 * 2 / 3))); do step Up "$label: document, Up $i"; done
  t kill-session -t main
}

session 80 25 8 15
session 100 30 4 6

finish "scroll end-to-end: the pane held the cell grid after every step"
