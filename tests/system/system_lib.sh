# The frame of the whole-system tests under tmux (sourced, not run): the
# tmux harness of tests/common, the programs' directory `bin` and the
# shipped `data` from the arguments, and a TMPDIR and cache directory of
# the run's own under $WORK. Keys go on at once, as the harness sends
# them: the scripts wait for what a key shows before the next one, at
# least after a lone Esc, which the viewer would otherwise take for an Alt
# prefix (the harness refuses a key sent too soon after one).
set -u
bin=$1
data=$2
. "$(dirname "$0")/../common/tmux_lib.sh"
export TMPDIR=$WORK/tmp
export XDG_CACHE_HOME=$WORK/cache
mkdir -p "$TMPDIR"
