#!/usr/bin/env bash
# Every program that writes files, killed with SIGKILL at random moments:
# the builder (plain and packed), the updater, the importer, the web
# writer, the installer, the starter's unpack cache and the viewer (its
# history and bookmark), some sixteen times each (the viewer six times).
# After each kill the source is the one given, byte for byte, and the
# database is the old one or the new one, whole (the updater gives the old
# or the new source back from it); after the next run to its end nothing of
# the killed run is left behind.
# The delays come from bash's generator seeded with TALEMO_KILL_SEED (else
# the clock); the seed is printed so that a failure can be repeated.
# TALEMO_KILLS sets the kills of each campaign.
# Usage: kill_campaign_test.sh BIN_DIR DATA_DIR
set -u
bin=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
kills=${TALEMO_KILLS:-16}
seed=${TALEMO_KILL_SEED:-$(date +%s)}
RANDOM=$seed
echo "kill campaign: seed $seed (TALEMO_KILL_SEED=$seed repeats it), $kills kills a campaign"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM
export TMPDIR=$WORK/tmp XDG_CACHE_HOME=$WORK/cache HOME=$WORK/home XDG_DATA_HOME='' XDG_CONFIG_HOME=''
export TALEMO_PATH=$HOME/.local/share/talemo/shelf
mkdir -p "$TMPDIR" "$HOME"
failures=0
fail() {
  echo "FAIL ($campaign, kill $round, after ${delay_ms:-0} ms): $*"
  failures=$((failures + 1))
}
campaign=setup round=0

# A source of ENTRIES entries of LINES lines each, every one with an anchor
# and links, told apart by TAG (CR LF line ends, code page 437 markers).
make_source() {
  awk -v n="$1" -v l="$2" -v tag="$3" 'BEGIN {
    for (e = 0; e < n; e++) {
      if (e) printf "@#$\r\n"
      printf "Entry %d %s\r\n\020Key %d\021 anchor of entry %d\r\n", e, tag, e, e
      for (i = 0; i < l; i++)
        printf "Line %d of entry %d (%s), see \256Key %d\257 and more\r\n", i, e, tag, (e * 7 + i) % n
      printf "\304\304\304\r\n"
    }
  }'
}

# A folder with the shipped settings and messages (COMPRESSION=ON with "packed").
settings_dir() {
  mkdir -p "$1"
  cp "$data"/TALEMO.MSG "$data"/TAL_OVL.MSG "$1"/
  if [ "${2:-}" = packed ]; then
    sed 's/^COMPRESSION=.*/COMPRESSION=ON/' "$data"/TALEMO.CFG >"$1"/TALEMO.CFG
  else
    cp "$data"/TALEMO.CFG "$1"/
  fi
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs COMMAND... in folder DIR to its end; false (with its output named)
# when it fails. Sets took_ms.
run_whole() {
  local dir=$1 start status
  shift
  start=$(now_ms)
  (cd "$dir" && "$@" </dev/null >"$WORK/run.out" 2>"$WORK/run.log")
  status=$?
  took_ms=$(($(now_ms) - start))
  [ $status -eq 0 ] && return 0
  fail "$* in $dir ended with $status: $(tail -3 "$WORK/run.out" "$WORK/run.log")"
  return 1
}

# Runs COMMAND... in folder DIR in a session of its own and kills the whole
# session (the programs it starts too, as a power cut would) after a delay
# drawn from 0 to SPAN ms; counts the runs killed before their end. Returns
# once no process of the session runs any more.
killed=0
run_killed() {
  local dir=$1 span=$2 pid tries=0
  shift 2
  delay_ms=$(((RANDOM * 32768 + RANDOM) % (span + 1)))
  (cd "$dir" && exec setsid "$@" </dev/null >/dev/null 2>&1) &
  pid=$!
  sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
  kill -9 -- -"$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ $? -eq 137 ] && killed=$((killed + 1))
  while ps -o stat= -s "$pid" | grep -qv '^Z' && [ $tries -lt 500 ]; do
    sleep 0.01
    tries=$((tries + 1))
  done
}

# The files of folder DIR, one a line (hidden ones too), or "(none)".
listing() { (cd "$1" && ls -A | sort) 2>/dev/null || echo "(none)"; }

# Whether database STEM of folder DIR is whole and holds one of the sources
# REF...: the updater, run on a copy of the folder without its sources,
# must give one of them back byte for byte (a build killed while it put its
# files in place is finished there, as by any program that opens it).
database_is() {
  local dir=$1 stem=$2 ref
  shift 2
  rm -rf "$WORK/check"
  mkdir "$WORK/check"
  find "$dir" -mindepth 1 -maxdepth 1 ! -name '*.UPD' ! -name '*.BAK' -exec cp -a {} "$WORK/check"/ \;
  if ! (cd "$WORK/check" && "$bin"/TAL_UPD "$stem" </dev/null >"$WORK/check.log" 2>&1); then
    fail "the database $stem in $dir is not whole: $(tail -2 "$WORK/check.log")"
    return 1
  fi
  for ref in "$@"; do
    cmp -s "$WORK/check/$stem.UPD" "$ref" && return 0
  done
  fail "the database $stem in $dir is neither the old nor the new one"
  return 1
}

# Whether file FILE is, byte for byte, one of REF...
is_one_of() {
  local file=$1 ref
  shift
  for ref in "$@"; do
    cmp -s "$file" "$ref" && return 0
  done
  return 1
}

# Whether the folder DIR holds exactly the files EXPECTED (a listing).
nothing_left() {
  local now extra
  now=$(listing "$1")
  [ "$now" = "$2" ] && return 0
  extra=$(diff <(echo "$2") <(echo "$now") | grep '^[<>]' | tr '\n' ' ')
  fail "left behind in $1: $extra"
  return 1
}

refs=$WORK/refs
mkdir -p "$refs"
make_source 4000 20 A >"$refs/A.UPD"
make_source 4000 20 B >"$refs/B.UPD"

# The builder, plain and packed: the old database (built from one source)
# and a new source; killed, the database is the old or the new one.
build_campaign() {
  campaign="TAL_CRE $1"
  local dir=$WORK/build-$1 old new span expected source file
  settings_dir "$dir" "$1"
  # The files of each database, to tell the next run's by.
  for source in B A; do
    cp "$refs/$source.UPD" "$dir/BIG.UPD"
    run_whole "$dir" "$bin"/TAL_CRE --description Big BIG || return
    rm -rf "$refs/$1-$source"
    mkdir "$refs/$1-$source"
    cp "$dir"/BIG.* "$refs/$1-$source"/
  done
  span=$took_ms expected=$(listing "$dir")
  killed=0
  for round in $(seq 1 "$kills"); do
    old=A new=B
    [ $((round % 2)) -eq 0 ] && old=B new=A
    cp "$refs/$new.UPD" "$dir/BIG.UPD"
    run_killed "$dir" "$span" "$bin"/TAL_CRE --description Big BIG
    cmp -s "$dir/BIG.UPD" "$refs/$new.UPD" || fail "the source BIG.UPD changed"
    database_is "$dir" BIG "$refs/$old.UPD" "$refs/$new.UPD"
    run_whole "$dir" "$bin"/TAL_CRE --description Big BIG || continue
    span=$took_ms
    # An archive holds its member's time: the packed text is told by its
    # text.
    for file in "$refs/$1-$new"/*; do
      [ "${file##*.}" = DBC ] && continue
      cmp -s "$file" "$dir/${file##*/}" || fail "the next run did not build ${file##*/} anew"
    done
    [ "$1" = packed ] && database_is "$dir" BIG "$refs/$new.UPD"
    nothing_left "$dir" "$expected"
  done
  echo "$campaign: $killed of $kills runs killed before their end (the last run took ${span} ms; ${SECONDS} s so far)"
}
build_campaign plain
build_campaign packed

# The updater writing the source back: the edited source it replaces is
# kept whole (as the source or as its backup) and the database untouched.
update_campaign() {
  campaign=TAL_UPD
  local dir=$WORK/update span expected older file
  settings_dir "$dir"
  make_source 20000 20 NEW >"$refs/NEW.UPD"
  make_source 20000 20 EDITED >"$refs/EDITED.UPD"
  cp "$refs/NEW.UPD" "$dir/BIG.UPD"
  run_whole "$dir" "$bin"/TAL_CRE --description Big BIG || return
  for file in "$dir"/BIG.*; do cp "$file" "$refs/update-${file##*.}"; done
  # An older source than the database: the updater keeps it as BIG.BAK.
  older=$(($(stat -c %Y "$dir/BIG.NDX") - 3600))
  cp "$refs/EDITED.UPD" "$dir/BIG.UPD"
  touch -d "@$older" "$dir/BIG.UPD"
  run_whole "$dir" "$bin"/TAL_UPD BIG || return
  span=$took_ms expected=$(listing "$dir")
  killed=0
  for round in $(seq 1 "$kills"); do
    rm -f "$dir/BIG.BAK"
    cp "$refs/EDITED.UPD" "$dir/BIG.UPD"
    touch -d "@$older" "$dir/BIG.UPD"
    run_killed "$dir" "$span" "$bin"/TAL_UPD BIG
    is_one_of "$dir/BIG.UPD" "$refs/EDITED.UPD" "$refs/NEW.UPD" ||
      fail "BIG.UPD is neither the edited source nor the written one"
    if ! cmp -s "$dir/BIG.UPD" "$refs/EDITED.UPD"; then
      cmp -s "$dir/BIG.BAK" "$refs/EDITED.UPD" || fail "the edited source is lost (BIG.BAK is not it)"
    fi
    for file in NDX DB KEY; do
      cmp -s "$dir/BIG.$file" "$refs/update-$file" || fail "BIG.$file changed"
    done
    run_whole "$dir" "$bin"/TAL_UPD BIG || continue
    span=$took_ms
    cmp -s "$dir/BIG.UPD" "$refs/NEW.UPD" || fail "the next run did not write the source"
    nothing_left "$dir" "$expected"
  done
  echo "$campaign: $killed of $kills runs killed before their end (the last run took ${span} ms; ${SECONDS} s so far)"
}
update_campaign

# The importer with --build, alternately from two sets of pages: the
# source and the database it writes are the old or the new ones.
import_campaign() {
  campaign="TAL_IMP --build"
  local dir=$WORK/import span expected set i old new
  mkdir -p "$dir"
  for set in A B; do
    mkdir -p "$WORK/pages-$set"
    for i in $(seq 1 1500); do
      printf '# Page %d %s\n\nText of page %d, see [[Page %d %s]].\n\n## Part %d\n\nMore words %s.\n' \
        "$i" "$set" "$i" $((i % 1500 + 1)) "$set" "$i" "$set" >"$WORK/pages-$set/p$i.md"
    done
    run_whole "$dir" "$bin"/TAL_IMP --build "$WORK/pages-$set" GUIDE || return
    cp "$dir/GUIDE.UPD" "$refs/import-$set.UPD"
  done
  span=$took_ms expected=$(listing "$dir")
  cp "$dir/TALEMO.CFG" "$refs/import.CFG"
  killed=0
  for round in $(seq 1 "$kills"); do
    old=A new=B
    [ $((round % 2)) -eq 0 ] && old=B new=A
    run_killed "$dir" "$span" "$bin"/TAL_IMP --build "$WORK/pages-$new" GUIDE
    is_one_of "$dir/GUIDE.UPD" "$refs/import-$old.UPD" "$refs/import-$new.UPD" ||
      fail "GUIDE.UPD is neither the old nor the new source"
    cmp -s "$dir/TALEMO.CFG" "$refs/import.CFG" || fail "TALEMO.CFG changed"
    database_is "$dir" GUIDE "$refs/import-$old.UPD" "$refs/import-$new.UPD"
    run_whole "$dir" "$bin"/TAL_IMP --build "$WORK/pages-$new" GUIDE || continue
    span=$took_ms
    database_is "$dir" GUIDE "$refs/import-$new.UPD"
    nothing_left "$dir" "$expected"
  done
  echo "$campaign: $killed of $kills runs killed before their end (the last run took ${span} ms; ${SECONDS} s so far)"
}
import_campaign

# The web writer into a new folder: every file of the site is a whole page
# or a work file, and the next run (without --force) finishes the site.
web_campaign() {
  campaign=TAL_WEB
  local dir=$WORK/web span broken
  settings_dir "$dir"
  make_source 200 20 WEB >"$dir/W.UPD"
  run_whole "$dir" "$bin"/TAL_CRE --description Web W || return
  run_whole "$dir" "$bin"/TAL_WEB W "$refs/site" || return
  span=$took_ms
  (cd "$refs/site" && sha1sum -- *) >"$refs/site.sums"
  killed=0
  for round in $(seq 1 "$kills"); do
    rm -rf "$dir/site"
    run_killed "$dir" "$span" "$bin"/TAL_WEB W site
    if [ -d "$dir/site" ] && [ -n "$(ls "$dir/site")" ]; then
      broken=$(cd "$dir/site" && sha1sum -- * | grep -vxFf "$refs/site.sums")
      [ -z "$broken" ] || fail "not whole pages: $(echo "$broken" | head -3)"
    fi
    run_whole "$dir" "$bin"/TAL_WEB W site || continue
    span=$took_ms
    diff -r "$dir/site" "$refs/site" >/dev/null || fail "the finished site differs: $(diff -rq "$dir/site" "$refs/site" | head -3)"
  done
  echo "$campaign: $killed of $kills runs killed before their end (the last run took ${span} ms; ${SECONDS} s so far)"
}
web_campaign

# TAL_CRE --install onto the shelf: the database there is the old or the
# new one, and the shelf holds nothing else after the next run.
install_campaign() {
  campaign="TAL_CRE --install"
  local dir=$WORK/install span expected old new
  settings_dir "$dir" packed
  cp "$refs/A.UPD" "$dir/BIG.UPD"
  run_whole "$dir" "$bin"/TAL_CRE --description Big --install BIG || return
  span=$took_ms expected=$(listing "$TALEMO_PATH")
  killed=0
  for round in $(seq 1 "$kills"); do
    old=$refs/A.UPD new=$refs/B.UPD
    [ $((round % 2)) -eq 0 ] && old=$refs/B.UPD new=$refs/A.UPD
    cp "$new" "$dir/BIG.UPD"
    run_killed "$dir" "$span" "$bin"/TAL_CRE --description Big --install BIG
    cmp -s "$dir/BIG.UPD" "$new" || fail "the source BIG.UPD changed"
    # A database taken off the shelf whole is no fault; one half on it is.
    [ -e "$TALEMO_PATH/BIG.NDX" ] && database_is "$TALEMO_PATH" BIG "$old" "$new"
    run_whole "$dir" "$bin"/TAL_CRE --description Big --install BIG || continue
    span=$took_ms
    database_is "$TALEMO_PATH" BIG "$new"
    nothing_left "$TALEMO_PATH" "$expected"
  done
  echo "$campaign: $killed of $kills runs killed before their end (the last run took ${span} ms; ${SECONDS} s so far)"
}
install_campaign

# The starter unpacking a packed database of the shelf into the unpack
# cache (TALEMO -K): the next search finds what it should, and neither the
# cache nor the temporary folder holds a part of an unpack.
cache_campaign() {
  campaign="TALEMO unpack cache"
  local span expected found
  rm -rf "$XDG_CACHE_HOME"
  run_whole "$WORK" "$bin"/TALEMO -K "of entry 3999 (" || return
  span=$took_ms
  found=$(cat "$WORK/run.out")
  expected=$(cd "$XDG_CACHE_HOME" && find . | sort)
  killed=0
  for round in $(seq 1 "$kills"); do
    rm -rf "$XDG_CACHE_HOME"
    run_killed "$WORK" "$span" "$bin"/TALEMO -K "of entry 3999 ("
    run_whole "$WORK" "$bin"/TALEMO -K "of entry 3999 (" || continue
    [ "$(cat "$WORK/run.out")" = "$found" ] || fail "the next search gave: $(head -2 "$WORK/run.log")"
    # A killed unpack cannot be told from one still going on until it has
    # been quiet for days: so aged, it goes at the next unpack.
    find "$XDG_CACHE_HOME/talemo" -path '*/unpack-*' -exec touch -h -d '3 days ago' {} +
    rm -f "$XDG_CACHE_HOME"/talemo/BIG-*
    run_whole "$WORK" "$bin"/TALEMO -K "of entry 3999 (" || continue
    [ "$(cd "$XDG_CACHE_HOME" && find . | sort)" = "$expected" ] ||
      fail "the cache holds: $(cd "$XDG_CACHE_HOME" && find . | sort | tr '\n' ' ')"
    [ -z "$(ls -A "$TMPDIR")" ] || fail "left behind in TMPDIR: $(ls -A "$TMPDIR")"
  done
  echo "$campaign: $killed of $kills runs killed before their end (the last run took ${span} ms; ${SECONDS} s so far)"
}
cache_campaign

# The starter and the viewer on a terminal (script(1) gives them one): a
# document opened (the history written), Alt-M (the bookmark written into
# the index) and out again, killed at any moment; the index stays whole,
# and after the next start neither a work directory nor a work file is
# left. Each key waits for the screen it goes to (the viewer's screen
# record, TALEMO_SCREEN_LOG): a key typed before the viewer reads the
# terminal is lost or taken otherwise.
viewer_campaign() {
  campaign="TALEMO viewer"
  local dir=$WORK/viewer span expected rounds=$((kills * 3 / 8))
  if ! command -v script >/dev/null 2>&1; then
    echo "$campaign: script(1) is not installed: skipped"
    return
  fi
  settings_dir "$dir"
  make_source 300 20 VIEW >"$refs/VIEW.UPD"
  cp "$refs/VIEW.UPD" "$dir/V.UPD"
  run_whole "$dir" "$bin"/TAL_CRE --description View V || return
  # Until the viewer's screen record holds COUNT screens (10 s); a session
  # that never gets there is ended by its time limit, and run_whole names
  # it.
  screens() {
    local tries=0 shown
    while shown=$(grep -c '^screen ' "$WORK/screens" 2>/dev/null); [ "${shown:-0}" -lt "$1" ]; do
      [ $tries -lt 1000 ] || { echo "no screen $1 in the viewer's record" >&2; return 1; }
      sleep 0.01
      tries=$((tries + 1))
    done
  }
  # The list, Enter, the document, Alt-M and q (Alt-M draws nothing, but
  # the keys are read in turn), the list again, q.
  view_session() {
    rm -f "$WORK/screens"
    { screens 1 && printf '\r' && screens 2 && printf '\033mq' && screens 3 && printf 'q'; } |
      TALEMO_SCREEN_LOG=$WORK/screens timeout --foreground 30 script -qfec "$bin/TALEMO V" /dev/null
  }
  quit_session() {
    rm -f "$WORK/screens"
    { screens 1 && printf 'q'; } |
      TALEMO_SCREEN_LOG=$WORK/screens timeout --foreground 30 script -qfec "$bin/TALEMO V" /dev/null
  }
  run_whole "$dir" view_session || return
  span=$took_ms expected=$(listing "$dir")
  killed=0
  for round in $(seq 1 "$rounds"); do
    run_killed "$dir" "$span" bash -c "$(declare -f screens view_session); bin='$bin' WORK='$WORK'; view_session"
    cmp -s "$dir/V.UPD" "$refs/VIEW.UPD" || fail "the source V.UPD changed"
    database_is "$dir" V "$refs/VIEW.UPD"
    run_whole "$dir" quit_session || continue
    nothing_left "$dir" "$expected"
    [ -z "$(ls -A "$TMPDIR")" ] || fail "left behind in TMPDIR: $(ls -A "$TMPDIR")"
  done
  echo "$campaign: $killed of $rounds runs killed before their end (the last run took ${span} ms; ${SECONDS} s so far)"
}
viewer_campaign

if [ $failures -ne 0 ]; then
  echo "$failures failures (seed $seed)"
  exit 1
fi
echo "kill campaign: no fault found"
