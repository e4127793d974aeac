# The frame of the whole-system tests under tmux (sourced, not run): the
# programs' directory `bin` and the shipped `data` from the arguments, a
# work folder `work` with its own TMPDIR and cache directory (removed at
# the end), a private tmux server reached through `t`, and `fail`, which
# counts a failure and shows the pane. Exits 77 (skipped) when tmux is
# missing.
set -u
bin=$1
data=$2
command -v tmux >/dev/null || exit 77

work=$(mktemp -d)
export TMPDIR=$work/tmp
export XDG_CACHE_HOME=$work/cache
mkdir -p "$TMPDIR"
socket="talemo-system-$$"
t() { tmux -L "$socket" "$@"; }
cleanup() { t kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; t capture-pane -p -t main 2>/dev/null; failures=$((failures + 1)); }
