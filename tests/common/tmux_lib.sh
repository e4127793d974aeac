# The harness of the end-to-end scripts that run programs in detached tmux
# sessions (sourced, not run; the C++ runs have its twin in
# tests/common/tmux_session.h). Exits 77 (skipped) when tmux is missing;
# sets WORK (a temporary folder, removed at the end) and a private tmux
# server, so that runs side by side never see each other's sessions.
#   t ARG...                          tmux on the private server
#   start NAME COLUMNS ROWS COMMAND   a session running COMMAND (sh), tmux.conf's settings
#   capture NAME                      the pane's text into $WORK/pane
#   shows NAME TEXT                   whether the pane shows TEXT now
#   wait_for NAME TEXT                until the pane shows TEXT (5 s); false if never
#   keys NAME KEY...                  tmux send-keys, then a pause of $KEY_PAUSE s (0.1)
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
wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    shows "$1" "$2" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}
# A lone Esc is told from an Alt prefix by the time that follows it.
keys() { t send-keys -t "$@"; sleep "${KEY_PAUSE:-0.1}"; }
line() { sed -n "$1p" "$WORK/pane"; }
# After `stty -a > FILE` in the session's shell.
check_modes() {
  i=0
  while [ ! -s "$2" ] && [ $i -lt 50 ]; do sleep 0.05; i=$((i + 1)); done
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
