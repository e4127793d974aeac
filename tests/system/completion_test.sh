#!/usr/bin/env bash
# The bash completion of the programs, in an interactive bash (bash -i, as
# a terminal's shell runs it): database names offered bare from their
# files, folders to walk, options, and after TALEMO NAME the titles that
# TALEMO --titles lists. Usage: completion_test.sh BIN_DIR DATA_DIR SCRIPT
set -euo pipefail
bin=$1 data=$2 script=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/talemo-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$data/TALEMO.MSG" "$data/TALEMO.CFG" .
printf 'Alpha entry\r\ntext\r\n@#$\r\nAlpine words\r\n@#$\r\nBeta\r\n' >'Man Pages.UPD'
PATH="$bin:$PATH" TAL_CRE --description x 'Man Pages' </dev/null >/dev/null 2>&1
printf 'T\r\n' >only.upd
mkdir -p 'sub dir' && printf 'T\r\n' >'sub dir/inner.NDX'
touch notes.txt

failures=0
# The words the completion offers for the command line given as words,
# the last one being completed; one a line.
offered() {
  PATH="$bin:$PATH" bash --norc --noprofile -i -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    complete -p "$1" >/dev/null || { echo "no completion for $1"; exit 1; }
    _talemo_complete
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' _ "$script" "$@" 2>/dev/null
}
expect() {
  local want=$1
  shift
  local got
  got=$(offered "$@")
  if [[ $got != "$want" ]]; then
    echo "FAIL: $*"
    echo "  wanted: $(printf '%q' "$want")"
    echo "  got:    $(printf '%q' "$got")"
    failures=$((failures + 1))
  fi
}

# Every option that a program's --help lists is offered, and no other:
# the completion follows the programs as they grow.
for program in TAL_CRE TAL_UPD TAL_WEB TALEMO TAL_IMP; do
  listed=$(PATH="$bin:$PATH" "$program" --help 2>&1 |
    sed -n 's/^  \(-[-a-zA-Z]*\).*/\1/p' | LC_ALL=C sort -u)
  [[ -n $listed ]] || { echo "FAIL: $program --help lists no option"; failures=$((failures + 1)); }
  expect "$listed" "$program" -
done
expect $'default\ndos' TAL_WEB --theme ''

# TAL_CRE offers what has a source, the others what has an index or archive
# (the builder spells the files it makes in capitals).
expect $'Man Pages\nonly\nsub dir/' TAL_CRE ''
expect $'MAN PAGES\nsub dir/' TAL_UPD ''
expect 'MAN PAGES' TALEMO M
expect 'sub dir/inner' TALEMO 'sub dir/'
expect 'MAN PAGES' TAL_WEB --force MA
expect $'--charset\n--check' TAL_CRE --c
expect $'CP437\nUTF-8' TAL_UPD --charset ''
# The site's directory after the database: folders only.
expect 'sub dir/' TAL_WEB 'Man Pages' s
# Titles, letters in any case, each one word for the shell.
expect $'Alpha\\ entry\nAlpine\\ words' TALEMO 'Man Pages' al
expect 'Beta' TALEMO 'Man Pages' B
expect '' TALEMO --titles 'Man Pages' ''
# The shelf's names for TALEMO, in any letter case typed, and the titles
# of a database found there; no shelf name for a path.
mkdir -p shelf
cp 'MAN PAGES.NDX' shelf/GUIDEBOOK.NDX
cp 'MAN PAGES.DB' shelf/GUIDEBOOK.DB
export TALEMO_PATH=$work/shelf
expect 'GUIDEBOOK' TALEMO gu
expect $'Alpha\\ entry\nAlpine\\ words' TALEMO GUIDEBOOK al
expect 'sub dir/inner' TALEMO 'sub dir/'
expect '--install' TAL_CRE --i
expect $'--shelf' TALEMO --s
# Nothing after the one database TAL_CRE takes.
expect '' TAL_CRE only ''
# TAL_IMP: folders and Markdown files, in any letter case of the ending;
# every file after --man; nothing for the number of --jobs.
mkdir -p book && touch book/intro.md book/NOTES.MD book/logo.png
expect $'book/NOTES.MD\nbook/intro.md' TAL_IMP book/
expect $'book/NOTES.MD\nbook/intro.md\nbook/logo.png' TAL_IMP --man book/
expect 'book/' TAL_IMP --jobs 4 boo
expect '' TAL_IMP --jobs ''

if ((failures > 0)); then
  echo "$failures completion case(s) failed"
  exit 1
fi
echo "completion: all cases pass"
