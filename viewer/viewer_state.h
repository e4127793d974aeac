// The viewer's run state, window by window: one Viewer lives on
// TalOvlMain's stack and holds each part; a routine takes the parts it
// uses (in the order they stand here), or the whole Viewer when it runs a
// window that uses them all: a document window, which records the history
// on its way out, and the windows and the loop that open one.
// tools/check_layers places this header above the pieces, moves and keys
// of the windows, so that none of them can lean on all of it.
//
// Field names. A variable that the viewer's routines name (in their state
// tables, or as a field of the parameter file) keeps that name exactly,
// capitals and all: Level, EntryCount, W, PageLines, ListColour. A reader
// of the routines finds each one under their name, and a capital says the
// name is theirs. Everything else is snake_case, named for what it holds: the variables the
// routines describe only in words (`mouse` for the mouse flag, `record` for the current record,
// `line_buffer`, `mark_row`), the services and tables this program keeps
// for them (`pc`, `params`, `messages`, `cells`, the file handles), and
// whatever this program adds (the NAME=VALUE settings, the start topic,
// the history).
#pragma once

#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/finding_windows.h"
#include "viewer/list_state.h"
#include "viewer/nested_levels.h"
#include "viewer/run_settings.h"
#include "viewer/searches.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

struct Viewer {
  explicit Viewer(Platform& platform) : pc(platform) {}
  // Closes the files that are still open, also when the program ends
  // through pc.Exit.
  ~Viewer() { db.Close(pc); }
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  Platform& pc;
  RunSettings run;         // command tail, parameter file, messages
  WindowStack windows;     // the screen, the saved screens and Level
  ViewerDatabase db;       // the open files and the database's shape
  ListState list;          // the current entry
  DocumentState doc;       // the top-level document window
  NestedLevels nested;     // the link and window tables of each level
  Searches search;         // the search texts and the hit's mark
  FindingWindows finding;  // all hits and the history
};

}  // namespace talemo
