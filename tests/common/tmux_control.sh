# One tmux client in control mode for the whole of a run (bash only; sourced
# after tmux_lib.sh). `t` starts a tmux client for every command, and a run
# that sends a key and reads the pane after every step spends the most of
# its time, on a loaded machine nearly all of it, starting those clients.
# The control client reads one command a line and answers each between
# "%begin TIME NUMBER FLAGS" and "%end" (or "%error") with the same three
# fields, so a command costs no new process. It sits in a session of its
# own ("control"), so that it neither sizes the sessions under test nor
# goes away when one of them ends; what tmux tells it between the answers
# (sessions made and ended) is passed over.
#   control_start            the client (starts the private server if need be)
#   tc COMMAND...            a tmux command line (tmux's own quoting); the
#                            lines of its answer in TC_REPLY; false on an
#                            error or no answer within $WAIT_SECONDS
#   tc_pause                 a pause of 5 ms without a process, between the
#                            looks of a wait on a condition
#   tc_capture NAME [FLAG]   the pane of session NAME (capture-pane [FLAG])
#                            into $WORK/pane (shown by `fail`) and TC_PANE,
#                            one row an element
control_start() {
  coproc TMUX_CONTROL { t -f "$TMUX_CONF" -C new-session -s control 'exec sleep 86400' 2>&1; }
  trap 'control_stop; cleanup' EXIT
  mkfifo "$WORK/pause"
  exec {tc_pause_fd}<>"$WORK/pause"
  # Its own new-session is answered like any command.
  tc_answer
}
# A server told to exit while a control client is attached can wait for
# that client for ever; the client leaves at the end of its input.
control_stop() {
  local pid=${TMUX_CONTROL_PID:-}
  [ -n "$pid" ] && [ -n "${TMUX_CONTROL[1]:-}" ] || return 0
  exec {TMUX_CONTROL[1]}>&-
  wait "$pid" 2>/dev/null
}
# Nothing is ever written to the pause pipe: the read only times out.
tc_pause() { read -r -t 0.005 -u "$tc_pause_fd"; }
# The answer to the command sent last: the lines up to its "%begin" are
# what tmux told the client meanwhile.
tc_answer() {
  local line fields
  TC_REPLY=()
  while :; do
    IFS= read -r -t "$WAIT_SECONDS" -u "${TMUX_CONTROL[0]}" line || return 1
    [[ $line == "%begin "* ]] && break
  done
  fields=${line#%begin }
  while IFS= read -r -t "$WAIT_SECONDS" -u "${TMUX_CONTROL[0]}" line; do
    case $line in
      "%end $fields") return 0 ;;
      "%error $fields") return 1 ;;
    esac
    TC_REPLY+=("$line")
  done
  return 1
}
tc() {
  printf '%s\n' "$*" >&"${TMUX_CONTROL[1]}"
  tc_answer || {
    echo "tmux control client: $* failed: ${TC_REPLY[*]}"
    return 1
  }
}
# Bash reads a pipe a byte at a time, a file a block at a time: a pane
# comes by way of a tmux buffer saved to a file, at a fraction of the cost
# of its rows in the answer.
tc_capture() {
  tc capture-pane ${2:+"$2"} -b talemo-capture -t "$1" &&
    tc save-buffer -b talemo-capture "$WORK/pane" || return 1
  mapfile -t TC_PANE <"$WORK/pane"
}
