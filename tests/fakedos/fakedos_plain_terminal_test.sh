#!/bin/sh
# FAKEDOS on a terminal without a screen of its own for programs (the
# Linux console, a vt100): what was last drawn stays there, so the screen
# that the exit word clears must be drawn before the program ends, and the
# typed lines must not stay behind.
# Usage: fakedos_plain_terminal_test.sh PATH/TO/FAKEDOS
PROGRAM="$1"
. "$(dirname "$0")/../common/tmux_lib.sh"
[ -x "$PROGRAM" ] || { echo "no program: $PROGRAM"; exit 1; }
PROGRAM="$(cd "$(dirname "$PROGRAM")" && pwd)/$(basename "$PROGRAM")"
infocmp linux >/dev/null 2>&1 || { echo "no terminfo entry for linux: skipped"; exit 77; }

cat > "$WORK/run.sh" <<RUN
#!/bin/sh
TERM=linux "$PROGRAM" '"b:\\>"' done
echo "ENDED rc=\$?"
exec sleep 120
RUN
chmod +x "$WORK/run.sh"

start dos 80 25 "$WORK/run.sh"
wait_line dos 2 'B:\>' || fail "the prompt is not on the second row"
keys dos d i r Enter
wait_line dos 5 'B:\>' || fail "no next prompt"
keys dos d o n e Enter
wait_for dos "ENDED rc=0" || fail "the exit word did not end the program with 0"
shows dos 'B:\>' && fail "the prompt stays on the screen the exit word cleared"
shows dos 'dir' && fail "the typed line stays on the screen the exit word cleared"
finish
