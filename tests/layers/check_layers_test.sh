#!/usr/bin/env bash
# The layer check on small trees: each case is a tree of one file with one
# include (on its second line), and the check must pass it or fault it at that
# file and line. Usage: check_layers_test.sh PATH/TO/check_layers
set -uo pipefail
check="$1"
[ -x "$check" ] || { echo "no check: $check"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/check_layers.XXXXXX")
trap 'rm -rf "$work"' EXIT

# expect | file | include line
cases='
fault | database/records.cpp      | #include "dialog/window.h"
fault | dialog/window.h           | #include "database/records.h"
fault | primitives/video.h        | #include "dialog/window.h"
fault | platform/clock.cpp        | #include "primitives/video.h"
fault | platform/terminal/pc.cpp  | #include "viewer/viewer.h"
fault | authoring/screen.cpp      | #include "builder/tal_cre.h"
fault | dialog/window.cpp         | #include "authoring/database_screen.h"
fault | viewer/viewer.cpp         | #include "starter/starter.h"
fault | viewer/viewer.cpp         | #include "tests/common/file_bytes.h"
fault | primitives/video.cpp      | #include <bench/corpus/timing.h>
fault | database/records.cpp      | #  include "../dialog/window.h"
fault | web/page.cpp              | #include <curses.h>
fault | viewer/screen.cpp         | #include <ncursesw/curses.h>
fault | newmodule/thing.cpp       | #include "platform/platform.h"
fault | viewer/help.cpp           | #include "viewer/document_window.h"
fault | viewer/doc_page.h         | #include "doc_keys.h"
fault | viewer/links.cpp          | #  include "../viewer/nested_window.h"
fault | viewer/index_list.cpp     | #include "viewer/list_keys.h"
fault | viewer/list_keys.cpp      | #include "viewer/viewer_state.h"
fault | viewer/doc_page.cpp       | #include "viewer/viewer_state.h"
pass  | viewer/viewer.cpp         | #include "dialog/window.h"
pass  | viewer/document_window.cpp | #include "viewer/help.h"
pass  | viewer/help.cpp           | #include "viewer/help.h"
pass  | viewer/doc_search.cpp     | #include "doc_page.h"
pass  | viewer/document_window.h  | #include "viewer/viewer_state.h"
pass  | builder/tal_cre.cpp       | #include "authoring/database_screen.h"
pass  | authoring/screen.cpp      | #include "dialog/window.h"
pass  | database/records.cpp      | #include "primitives/text.h"
pass  | platform/terminal/pc.cpp  | #include "platform/platform.h"
pass  | platform/terminal/pc.cpp  | #include <curses.h>
pass  | archiver/packer.cpp       | #include "crc16.h"
pass  | dialog/window.cpp         | #include <sys/stat.h>
pass  | dialog/window.cpp         | // #include "viewer/viewer.h"
pass  | tests/dialog/window.cpp   | #include "viewer/viewer.h"
pass  | bench/web/web_bench.cpp   | #include "web/tal_web.h"
pass  | build/CMakeFiles/x.cpp    | #include "viewer/viewer.h"
'

failed=0
n=0
while IFS='|' read -r expect file include; do
  expect=$(echo "$expect" | xargs)
  file=$(echo "$file" | xargs)
  include="${include# }"
  [ -n "$expect" ] || continue
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$tree/$(dirname "$file")" "$tree/platform"
  printf '// One include.\n%s\n' "$include" > "$tree/$file"
  # Every tree has a source file, so that the check has something to look at,
  # and a build tree is marked the way CMake marks it.
  printf '// The platform.\n' > "$tree/platform/platform.h"
  [[ "$file" == build/* ]] && touch "$tree/build/CMakeCache.txt"
  out=$("$check" "$tree" 2>&1)
  status=$?
  if [ "$expect" = pass ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL: $file with '$include' should pass, status $status: $out"
      failed=$((failed + 1))
    fi
  elif [ $status -ne 1 ] || ! grep -q "^$file:[12]: error: " <<<"$out"; then
    echo "FAIL: $file with '$include' should be faulted at $file:2, status $status: $out"
    failed=$((failed + 1))
  fi
done <<<"$cases"

# A tree with no source file at all is an error, not a pass.
mkdir -p "$work/empty/data"
"$check" "$work/empty" >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: an empty tree should be refused"; failed=$((failed + 1)); }

echo "$n cases, $failed failed"
[ $failed -eq 0 ]
