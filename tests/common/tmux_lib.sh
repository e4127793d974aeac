# The harness of the end-to-end scripts that run programs in detached tmux
# sessions (sourced, not run; the C++ runs have its twin in
# tests/common/tmux_session.h; a bash script that steps many times adds
# one tmux client for all its commands with tests/common/tmux_control.sh).
# Exits 77 (skipped) when tmux is missing;
# sets WORK (a temporary folder, removed at the end) and a private tmux
# server, so that runs side by side never see each other's sessions.
# Every wait is on a condition, checked every 20 ms up to a deadline of
# $WAIT_SECONDS (10), which only a failing run reaches: a program drawing
# a screen is written out in pieces, so a check of a whole screen waits
# for each of its rows rather than reading it once the first text shows.
#   t ARG...                          tmux on the private server
#   start NAME COLUMNS ROWS COMMAND   a session running COMMAND (sh), tmux.conf's settings
#   capture NAME                      the pane's text into $WORK/pane
#   shows NAME TEXT                   whether the pane shows TEXT now
#   wait_for NAME TEXT                until the pane shows TEXT; false if never
#   wait_gone NAME TEXT               until the pane no longer shows TEXT
#   wait_line NAME N TEXT             until row N of the pane is TEXT exactly
#   wait_until COMMAND...             until COMMAND succeeds
#   keys NAME KEY...                  tmux send-keys, at once (no pause)
#   line N                            row N of the last capture
#   check_modes NAME FILE             a normal shell's terminal modes are back
#   fail MESSAGE                      counts a failure and shows the last capture
#   finish [TEXT]                     exit 1 if anything failed, else say TEXT
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi
WORK=$(mktemp -d)
SOCKET="talemo-e2e-$$"
t() { tmux -L "$SOCKET" "$@"; }
cleanup() {
  t kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
failures=0

fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  cat "$WORK/pane" 2>/dev/null
  echo "---"
  failures=$((failures + 1))
}
# The settings (UTF-8, a server that outlives its last session) are the C++
# harness's too: both read tests/common/tmux.conf.
TMUX_CONF="$(cd "$(dirname "$0")/../common" && pwd)/tmux.conf"
start() {
  name=$1 columns=$2 rows=$3
  shift 3
  t -f "$TMUX_CONF" new-session -d -s "$name" -x "$columns" -y "$rows" "$*"
}
capture() { t capture-pane -p -t "$1" > "$WORK/pane" 2>&1; }
shows() { capture "$1" && grep -qF -- "$2" "$WORK/pane"; }
WAIT_SECONDS=${WAIT_SECONDS:-10}
wait_until() {
  deadline=$(($(date +%s) + WAIT_SECONDS))
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
  # What was seen ends any wait for the effect of a lone Esc.
  ESC_SENT=
}
wait_for() { wait_until shows "$1" "$2"; }
hides() { capture "$1" && ! grep -qF -- "$2" "$WORK/pane"; }
wait_gone() { wait_until hides "$1" "$2"; }
shows_line() { capture "$1" && [ "$(line "$2")" = "$3" ]; }
wait_line() { wait_until shows_line "$1" "$2" "$3"; }
# A lone Esc is told from an Alt prefix by the time that passes before the
# next byte: a key sent after it before the program has acted on it could
# arrive with it as one Alt key. So the next key waits for what the Esc
# shows (any wait above), unless it starts with an Esc too (Esc, a cursor
# or function key), which the decoder never takes as Alt.
ESC_SENT=
keys() {
  name=$1
  shift
  if [ -n "$ESC_SENT" ]; then
    case "$1" in
      Escape | Up | Down | Left | Right | Home | End | PPage | NPage | F[0-9]*) ;;
      *) fail "$name: key $1 sent after a lone Esc without waiting for what the Esc shows" ;;
    esac
  fi
  t send-keys -t "$name" "$@"
  ESC_SENT=
  eval "last=\${$#}"
  [ "$last" = Escape ] && ESC_SENT=yes
  return 0
}
line() { sed -n "$1p" "$WORK/pane"; }
# After `stty -a > FILE` in the session's shell.
check_modes() {
  wait_until [ -s "$2" ]
  for mode in icanon echo isig icrnl; do
    grep -qE "(^| )$mode( |$)" "$2" || fail "$1: terminal mode $mode not restored"
  done
}
finish() {
  if [ $failures -gt 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  echo "${1:-all passed}"
}
