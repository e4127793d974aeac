#!/usr/bin/env bash
# Each program's --help against its manual page: the options that --help
# lists must be the options of the page's OPTIONS section, and the exit
# statuses that --help gives must be those of the page's EXIT STATUS
# section, each status with the same first word of its meaning, in the same
# order, and under the same "with --OPTION:" groups. The page is rendered
# by groff (wide lines, so that no tag or status is broken), not compared
# as whole text. Usage: man_help_test.sh BIN_DIR MAN_DIR
set -uo pipefail
bin="$1"
pages="$2"
if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The text of one section of a rendered page, from its heading to the next.
section() {
  groff -man -Tutf8 -rLL=250n -P-cbou "$1" 2>/dev/null |
    awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name); next } inside'
}

# The options of the page: the first word of each tag of OPTIONS.
page_options() {
  section "$1" OPTIONS | grep -oE '^       -[-A-Za-z0-9]+' | tr -d ' ' | sort -u
}

# The options of --help: the first word of each line indented by two that
# starts with a dash.
help_options() {
  grep -oE '^  -[-A-Za-z0-9]+' "$1" | tr -d ' ' | sort -u
}

# The exit statuses of a text, one a line: "N word" (a status and the first
# word of its meaning) or "--OPTION:" (the start of a group of statuses).
statuses() {
  tr '\n' ' ' | grep -oE '(^|[ (;,:])([0-9]+ +[A-Za-z]+|--[a-z-]+:)' | tr -s ' ' |
    sed -E 's/^[ (;,:]//' | tr '[:upper:]' '[:lower:]'
}

# The exit status paragraph of --help: from "Exit status:" to a blank line.
help_statuses() {
  awk '/^Exit status:/ { inside = 1; sub(/^Exit status:/, "") } inside && /^$/ { exit } inside' "$1" |
    statuses
}

compare() {
  local program="$1" what="$2" from_page="$3" from_help="$4"
  if [ ! -s "$from_help" ]; then
    echo "$program: --help gives no $what"
    failures=$((failures + 1))
  elif ! diff -u --label "man/$program.1 ($what)" --label "$program --help ($what)" \
      "$from_page" "$from_help"; then
    failures=$((failures + 1))
  fi
}

for program in TALEMO TAL_CRE TAL_UPD TAL_WEB TAL_IMP TAL_PIC TAL_OVL LHA.EXE FAKEDOS; do
  page="$pages/$program.1"
  help="$work/$program.help"
  if ! "$bin/$program" --help >"$help" 2>&1 </dev/null; then
    echo "$program --help: exit status $? (0 expected)"
    failures=$((failures + 1))
    continue
  fi
  page_options "$page" >"$work/$program.page-options"
  help_options "$help" >"$work/$program.help-options"
  compare "$program" options "$work/$program.page-options" "$work/$program.help-options"
  section "$page" "EXIT STATUS" | statuses >"$work/$program.page-statuses"
  help_statuses "$help" >"$work/$program.help-statuses"
  compare "$program" "exit statuses" "$work/$program.page-statuses" "$work/$program.help-statuses"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures difference(s) between --help and the manual pages"
  exit 1
fi
echo "--help and the manual pages agree"
