// What links here: every link in the database whose key opens a window
// that starts inside the current entry's lines, worked out when asked from
// the key file and one pass over the text file, and the window that lists
// them (a key of the document windows).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/records.h"
#include "platform/platform.h"
#include "viewer/run_settings.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// One link: where it is and what it reads.
struct LinkPlace {
  int entry = 0;     // the linking entry
  int32_t line = 0;  // 1-based text-file line of the link
  int doc_line = 0;  // the same line within the linking entry's document
  int column = 0;    // LinkColumn: the link-open character's position + 2
  std::string text;  // LinkText, as stored
  bool operator==(const LinkPlace&) const = default;
};

// The links, in text-file order, that the viewer would follow (the link
// text in key form, found by FindKey) into a window whose anchor line lies
// in first_line .. first_line + line_count - 1. Links on lines of no entry
// are left out: they cannot be shown.
std::vector<LinkPlace> LinksHere(Platform& pc, const RunSettings& run, const ViewerDatabase& db,
                                 int32_t first_line, int line_count);

// The entry whose lines hold the 1-based text-file line `line`, 0 for none;
// `doc_line` receives the line's place in it.
int EntryOfTextLine(Platform& pc, const ViewerDatabase& db, int32_t line, int& doc_line);

// The window of the places that link to `target`'s lines (the current
// entry's record in the document window, the entry holding a nested
// window's anchor there); the place chosen with Enter, or nothing after Esc.
// `redraw_below` draws the windows under it anew when the screen's size
// changes meanwhile (RunPickWindow).
std::optional<LinkPlace> ShowLinksHere(Platform& pc, const RunSettings& run, WindowStack& windows,
                                       const ViewerDatabase& db, const IndexRecord& target,
                                       const std::function<void()>& redraw_below = nullptr);

}  // namespace talemo
