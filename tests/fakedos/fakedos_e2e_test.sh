#!/bin/sh
# End-to-end test of FAKEDOS under tmux: the quoted prompt and exit word of
# its command line, a typed line answered with a message, Ctrl-C taken as a
# key, the hidden line, the exit word ending it with exit code 0 and the
# terminal restored.
# Usage: fakedos_e2e_test.sh PATH/TO/FAKEDOS
PROGRAM="$1"
. "$(dirname "$0")/../common/tmux_lib.sh"
[ -x "$PROGRAM" ] || { echo "no program: $PROGRAM"; exit 1; }
PROGRAM="$(cd "$(dirname "$PROGRAM")" && pwd)/$(basename "$PROGRAM")"

cat > "$WORK/run.sh" <<RUN
#!/bin/sh
trap : INT
"$PROGRAM" '"a:\\work>"' se cret
echo "RESTORED rc=\$?"
stty -a > "$WORK/stty"
exec sleep 120
RUN
chmod +x "$WORK/run.sh"

MESSAGES="Not enough memory|Bad command or file name|Read error, track not found|Disk error, sector not found|Check parity error|Memory overflow, divide by zero|Path not found|Unable to load COMMAND.COM|String space corrupted|Stack overflow"

start dos 80 25 "$WORK/run.sh"
# Every byte the program writes, to show that the hidden line never is.
t pipe-pane -o -t dos "cat >> '$WORK/raw'"
wait_line dos 2 'A:\WORK>' || fail "the prompt is not on the second row"
[ -z "$(line 1)" ] || fail "the row above the prompt is not empty"
keys dos d i r Enter
wait_for dos 'A:\WORK>dir' || fail "typed line not shown"
wait_line dos 5 'A:\WORK>' || fail "no next prompt"
line 3 | grep -qxE "$MESSAGES" || fail "no message under the line"
[ -z "$(line 4)" ] || fail "no empty row before the next prompt"
keys dos C-c
keys dos x Enter
wait_for dos 'A:\WORK>x' || fail "Ctrl-C ended the prompt"
wait_line dos 8 'A:\WORK>' || fail "no prompt for the hidden line"
keys dos '!' s e c r e t
keys dos Enter
wait_for dos "RESTORED rc=0" || fail "the exit word did not end the program with 0"
# What the program wrote, its escape sequences taken out: the hidden line
# is nowhere in it.
wait_until grep -qF RESTORED "$WORK/raw" || fail "the pane's bytes did not reach the file"
sed 's/\x1b\[[0-9;?]*[@-~]//g; s/\x1b[()][0-9A-Za-z]//g' "$WORK/raw" | grep -qF secret &&
  fail "the hidden line is shown"
check_modes dos "$WORK/stty"
capture dos
[ "$(line 1)" = "RESTORED rc=0" ] || fail "the cleared screen did not stay clear"
finish
