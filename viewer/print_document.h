// Printing the document of the active window on the first printer (Alt-P),
// or writing it into a text file (Alt-F). At
// kDocumentLevel the document is the current entry; in a nested window its
// whole window of lines.
#pragma once

#include <string>

#include "viewer/viewer_state.h"

namespace talemo {

// Printer pages hold 58 document lines: the first starts with an empty line
// and a line of dashes, every further one follows a form feed sequence.
// A printer that is not ready, before or during the print, gets the bell.
// An export asks for the file name; an empty name or a file that cannot be
// written is reported in a box in the prompt's manner.
enum class PrintTo { kPrinter, kFile };
void PrintDocument(Viewer& v, PrintTo destination);

}  // namespace talemo
