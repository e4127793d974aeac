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
xs=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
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
        *) printf 'Line %d of entry %d: %s\r\n' "$l" "$e" "${xs:0:l % 40}" ;;
      esac
    done
    printf '@#$\r\n'
  done
} >"$db/SCROLL.UPD"
(cd "$db" && "$bin"/TAL_CRE SCROLL --description "Scroll test" </dev/null 2>"$WORK/build.log") ||
  { echo "TAL_CRE failed: $(cat "$WORK/build.log")"; exit 1; }

# The screen record is read as it grows, through a descriptor kept open on
# it, and the pane comes through the control client: a step starts no
# process, so that a loaded machine slows it no more than the drawing.
. "$(dirname "$0")/../common/tmux_control.sh"
control_start || { echo "the tmux control client did not start"; exit 1; }

# The next whole line of the record into LOG_LINE; false while the viewer
# has not written all of it (what there is of it waits in log_part).
log_part=
log_line() {
  local part=
  if IFS= read -r -u "$record_fd" part; then
    LOG_LINE=$log_part$part log_part=
    return 0
  fi
  log_part+=$part
  return 1
}
# Takes the next whole record into RECORD (its text), VIEWER (the pid that
# drew it); RECORDS counts them. False while there is none (a record begun
# is kept in record_header and record_text).
RECORDS=0 record_header= record_text= record_rows=0
take_record() {
  local fields
  if [ -z "$record_header" ]; then
    log_line || return 1
    record_header=$LOG_LINE record_text= record_rows=0
  fi
  fields=($record_header)
  [ "${fields[0]}" = screen ] || { echo "not a screen record: $record_header"; exit 1; }
  while [ "$record_rows" -lt "${fields[3]}" ]; do
    log_line || return 1
    record_text+=$LOG_LINE$'\n'
    record_rows=$((record_rows + 1))
  done
  while [[ $record_text == *$'\n' ]]; do record_text=${record_text%$'\n'}; done
  RECORD=$record_text VIEWER=${fields[1]} record_header=
  RECORDS=$((RECORDS + 1))
}
# Waits for the next record (the deadline); with "once", looks once more
# after one pause.
next_record() {  # [once]
  local deadline=$((SECONDS + WAIT_SECONDS))
  until take_record; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    tc_pause
    if [ "${1:-}" = once ]; then
      take_record
      return
    fi
  done
}
# Takes the records written so far, so that the next one waited for is
# the next key's.
drain_records() {
  while take_record; do :; done
}
# The pane's screen part into PANE: the margin of a larger terminal cut
# off, trailing blanks and blank rows at the end left out, as in a record.
pane() {
  local i row text=
  tc_capture main || return 1
  for ((i = top; i < top + 25; i++)); do
    row=${TC_PANE[i]-}
    [[ ${row:0:left} == *[!\ ]* ]] || row=${row:left}
    while [[ $row == *[' '$'\t'] ]]; do row=${row%?}; done
    text+=$row$'\n'
  done
  while [[ $text == *$'\n' ]]; do text=${text%$'\n'}; done
  PANE=$text
}
# Waits until the pane holds the last record's text, or a later record's
# that came meanwhile (the deadline).
wait_pane() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  while :; do
    pane && [ "$PANE" = "$RECORD" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    next_record once
  done
}

# A record is written once its drawing is in the terminal's input, and
# tmux reads a pane's output before it serves a command sent later: once
# the pane holds a record's text, its colours are there too (a step that
# moves only a highlight changes no text).
check_step() {  # label
  local before after
  if ! wait_pane; then
    fail "$1: the pane differs from the cell grid"
    diff <(printf '%s\n' "$RECORD") <(printf '%s\n' "$PANE") | head -20
    return
  fi
  tc_capture main -e || { fail "$1: no capture"; return; }
  printf -v before '%s\n' "${TC_PANE[@]}"
  drain_records
  kill -WINCH "$VIEWER"
  next_record || { fail "$1: no drawing after SIGWINCH"; return; }
  tc_capture main -e || { fail "$1: no capture"; return; }
  printf -v after '%s\n' "${TC_PANE[@]}"
  [ "$after" = "$before" ] || fail "$1: the colours differ from a full drawing"
}

step() {  # key label
  drain_records
  tc send-keys -t main "$1"
  next_record || { fail "$2: nothing drawn"; return; }
  check_step "$2"
}

# Sends KEY COUNT times at once and waits until a record drawn after them
# shows TEXT; the moves between are of the kind the single steps check.
jump() {  # key count text label
  local keys=() i
  for ((i = 0; i < $2; i++)); do keys+=("$1"); done
  drain_records
  RECORD=
  tc send-keys -t main "${keys[@]}"
  until [[ $RECORD == *"$3"* ]]; do
    next_record || { fail "$4: the screen never showed $3"; return; }
  done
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
  top=$((($2 - 25) / 2))
  left=$((($1 - 80) / 2))
  : >"$WORK/screens.$1"
  exec {record_fd}<"$WORK/screens.$1"
  RECORD=
  start main "$1" "$2" \
    "cd '$db' && TALEMO_SCREEN_LOG='$WORK/screens.$1' '$bin'/TALEMO SCROLL; sleep 60"
  until [[ $RECORD == *"Title 1 of the scroll test"* ]]; do
    next_record || { fail "$label: the list did not appear"; return; }
  done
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
  tc kill-session -t main
  exec {record_fd}<&-
}

session 80 25 8 15
session 100 30 4 6

finish "scroll end-to-end: the pane held the cell grid after every step"
