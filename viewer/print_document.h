// Printing the document of the active window on the first printer (Alt-P),
// or writing it into a text file (Alt-F). At
// kDocumentLevel the document is the current entry; in a nested window its
// whole window of lines.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"
#include "viewer/list_state.h"
#include "viewer/nested_levels.h"
#include "viewer/run_settings.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// Printer pages hold 58 document lines: the first starts with an empty line
// and a line of dashes, every further one follows a form feed sequence.
// A printer that is not ready, before or during the print, gets the bell.
// An export asks for the file name; an empty name or a file that cannot be
// written is reported in a box in the prompt's manner.
enum class PrintTo { kPrinter, kFile };
void PrintDocument(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, const ListState& list, const NestedLevels& nested,
                   PrintTo destination, const std::function<void()>& redraw_stack = nullptr);

}  // namespace talemo
