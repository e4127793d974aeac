#!/bin/sh
# End-to-end test of the terminal PC: runs screen_probe in detached tmux
# sessions and checks what the pane shows (every code as its glyph, the
# centred screen, the notice of a small terminal), that keys and the mouse
# arrive as PC keystrokes and driver units, and that the terminal is back
# in its normal mode, the last screen kept, after the program ends
# (normally and by Ctrl-C), and that a terminal that cannot show the
# screen gets a message instead of a silent wait.
# Usage: tmux_e2e_test.sh PATH/TO/screen_probe
PROBE="$1"
. "$(dirname "$0")/../common/tmux_lib.sh"
[ -x "$PROBE" ] || { echo "no probe program: $PROBE"; exit 1; }
PROBE="$(cd "$(dirname "$PROBE")" && pwd)/$(basename "$PROBE")"

# The glyphs of codes 0 to 255, 32 a row, as the probe shows them.
cat > "$WORK/glyphs" <<'GLYPHS'
 ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼
 !"#$%&'()*+,-./0123456789:;<=>?
@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_
`abcdefghijklmnopqrstuvwxyz{|}~⌂
ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ
áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
GLYPHS
printf 'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\302\240\n' >> "$WORK/glyphs"

cat > "$WORK/run.sh" <<RUN
#!/bin/sh
# Ctrl-C is the probe's: this shell only waits for it.
trap : INT
cd "$WORK"
"$PROBE"
echo "RESTORED rc=\$?"
stty -a > "$WORK/stty.\$1"
exec sleep 120
RUN
chmod +x "$WORK/run.sh"

glyph_row() { sed -n "$1p" "$WORK/glyphs"; }
check_restored() {  # name rc
  wait_for "$1" "RESTORED rc=$2" || fail "$1: no restored shell with exit code $2"
  check_modes "$1" "$WORK/stty.$1"
}

# --- 80 x 25: glyphs, keys, mouse, normal end. ---
start exact 80 25 "$WORK/run.sh exact"
wait_for exact "PROBE READY" || fail "exact: the probe did not draw"
wait_line exact 1 "$(glyph_row 1)        PROBE READY" || fail "exact: row 1 glyphs"
for r in 2 3 4 5 6 7 8; do
  wait_line exact $r "$(glyph_row $r)" || fail "exact: row $r glyphs"
done
wait_line exact 25 "$(printf '%79sZ' '')" || fail "exact: bottom-right cell"
keys exact Escape
wait_for exact "KEYS: 011B" || fail "exact: Esc did not arrive alone"
# Each key is awaited before the next is sent, so that a loaded machine
# cannot merge two escape sequences into one read.
keys exact Up
wait_for exact "KEYS: 011B 4800" || fail "exact: Up"
keys exact M-h
wait_for exact "KEYS: 011B 4800 2300" || fail "exact: Alt-H"
keys exact F5
wait_for exact "KEYS: 011B 4800 2300 3F00" || fail "exact: F5"
keys exact a
wait_for exact "KEYS: 011B 4800 2300 3F00 1E61" || fail "exact: Up, Alt-H, F5, a"
# The probe shows the mouse cursor from the start, but it is drawn only
# once the terminal has said where the mouse is: until then only the
# bottom-right "Z" is black on white.
pointer_rows() {
  tmux -L "$SOCKET" capture-pane -e -p -t exact | grep -n "$(printf '\033')\[47m" | cut -d: -f1 | tr '\n' ' '
}
pointer_rows_are() { [ "$(pointer_rows)" = "$1" ]; }
# The keys above were all drawn, so the screen shows what the probe drew.
pointer_rows_are "25 " || fail "exact: the mouse cursor is drawn before any mouse report"
tmux -L "$SOCKET" send-keys -t exact -H 1b 5b 3c 30 3b 31 31 3b 34 4d
wait_for exact "MOUSE 1 80 24" || fail "exact: mouse press at column 11, row 4"
wait_until pointer_rows_are "4 25 " || fail "exact: the mouse cursor is not drawn after the report"
pointer_at_column_11() {
  tmux -L "$SOCKET" capture-pane -e -p -t exact | sed -n 4p | grep -q "^\`abcdefghi$(printf '\033')"
}
pointer_at_column_11 || fail "exact: the mouse cursor is not at the reported cell (column 11, row 4)"
tmux -L "$SOCKET" send-keys -t exact -H 1b 5b 3c 30 3b 31 31 3b 34 6d
wait_for exact "MOUSE 0 80 24" || fail "exact: mouse release"
# A program run through the command interpreter gets a normal terminal;
# afterwards the screen is back as it was.
keys exact r
wait_for exact "1E61 1372" || fail "exact: r"
[ -s "$WORK/CHILD.TXT" ] || fail "exact: the child program did not run"
grep -qE "(^| )icanon( |$)" "$WORK/CHILD.TXT" || fail "exact: the child got the raw terminal"
wait_line exact 1 "$(glyph_row 1)        PROBE READY" || fail "exact: screen not back after the child"
# A character that code page 437 lacks has no key: the bell says so, and
# the key after it still comes.
t pipe-pane -o -t exact "cat >> '$WORK/raw.exact'"
keys exact -l "$(printf '\342\202\254')b"
wait_for exact "1372 3062" || fail "exact: the key after the euro sign"
wait_until grep -q "$(printf '\007')" "$WORK/raw.exact" || fail "exact: no bell for the euro sign"
t pipe-pane -t exact
keys exact q
check_restored exact 0
capture exact
grep -qF "PROBE DONE" "$WORK/pane" || fail "exact: the last screen did not stay"
[ "$(grep -n 'RESTORED' "$WORK/pane" | cut -d: -f1)" -gt "$(grep -n 'PROBE DONE' "$WORK/pane" | cut -d: -f1)" ] ||
  fail "exact: the shell's output is not below the last screen"

# --- 100 x 30: the screen centred, mouse relative to it. ---
start wide 100 30 "$WORK/run.sh wide"
wait_for wide "PROBE READY" || fail "wide: the probe did not draw"
wait_line wide 3 "          $(glyph_row 1)        PROBE READY" || fail "wide: row 1 centred"
wait_line wide 9 "          $(glyph_row 7)" || fail "wide: row 7 centred"
[ -z "$(line 1)" ] && [ -z "$(line 2)" ] || fail "wide: margin above the screen"
tmux -L "$SOCKET" send-keys -t wide -H 1b 5b 3c 30 3b 32 31 3b 36 4d
wait_for wide "MOUSE 1 80 24" || fail "wide: mouse position relative to the screen"
keys wide q
check_restored wide 0

# --- Too small, then enlarged; ended by Ctrl-C. ---
start small 60 20 "$WORK/run.sh small"
wait_for small "needs a screen of 80 x 25" || fail "small: no notice"
wait_for small "enlarge it." || fail "small: the notice is cut at the terminal's width"
tmux -L "$SOCKET" resize-window -t small -x 80 -y 25
wait_for small "PROBE READY" || fail "small: not drawn after the resize"
keys small C-c
check_restored small 130
capture small
grep -qF "WHITE-ON-BLUE" "$WORK/pane" || fail "small: the last screen did not stay after Ctrl-C"

# --- Terminals that cannot show the screen: a clear word, no hang. ---
for term in dumb no-such-terminal; do
  start "$term" 80 25 "TERM=$term $WORK/run.sh $term"
  check_restored "$term" 1
  tr -d '\n' < "$WORK/pane" | grep -qF "screen cannot be shown. Set TERM" || fail "$term: no message"
  grep -qF "no key can be read without a terminal screen" "$WORK/pane" || fail "$term: no end notice"
done

finish
