# Helpers for end-to-end tests that run a program in detached tmux sessions
# (sourced, not run). Sets WORK (a temporary folder, removed at the end) and
# a private tmux server; exits 77 (skipped) when tmux is missing.
#   start NAME COLUMNS ROWS COMMAND   a session running COMMAND in UTF-8
#   capture NAME                      the pane's text into $WORK/pane
#   wait_for NAME TEXT                until the pane shows TEXT (5 s); false if never
#   keys NAME KEY...                  tmux send-keys, then a short pause
#   line N                            row N of the last capture
#   fail MESSAGE                      counts a failure and shows the pane
#   finish                            exit 1 if anything failed
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi
WORK=$(mktemp -d)
SOCKET="talemo-e2e-$$"
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
failures=0

fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  cat "$WORK/pane" 2>/dev/null
  echo "---"
  failures=$((failures + 1))
}
start() {
  name=$1 columns=$2 rows=$3
  shift 3
  tmux -L "$SOCKET" -f /dev/null new-session -d -s "$name" -x "$columns" -y "$rows" \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 $*"
}
capture() { tmux -L "$SOCKET" capture-pane -p -t "$1" > "$WORK/pane" 2>&1; }
wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    capture "$1"
    grep -qF -- "$2" "$WORK/pane" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}
keys() { tmux -L "$SOCKET" send-keys -t "$@"; sleep 0.1; }
line() { sed -n "$1p" "$WORK/pane"; }
# The terminal modes of a normal shell are back (after `stty -a > FILE`).
check_modes() {  # name file
  i=0
  while [ ! -s "$2" ] && [ $i -lt 50 ]; do sleep 0.05; i=$((i + 1)); done
  for mode in icanon echo isig icrnl; do
    grep -qE "(^| )$mode( |$)" "$2" || fail "$1: terminal mode $mode not restored"
  done
}
finish() {
  [ $failures -eq 0 ] || exit 1
  echo "all passed"
}
