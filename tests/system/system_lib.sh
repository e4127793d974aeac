# The frame of the whole-system tests under tmux (sourced, not run): the
# tmux harness of tests/common, the programs' directory `bin` and the
# shipped `data` from the arguments, and a TMPDIR and cache directory of
# the run's own under $WORK. Keys get time to be drawn: these are whole
# programs.
set -u
bin=$1
data=$2
. "$(dirname "$0")/../common/tmux_lib.sh"
export TMPDIR=$WORK/tmp
export XDG_CACHE_HOME=$WORK/cache
mkdir -p "$TMPDIR"
KEY_PAUSE=0.3
