// The history window and what opening from it does.
#include "viewer/history_window.h"

#include <string>
#include <vector>

#include "primitives/text_fields.h"
#include "viewer/document_window.h"
#include "viewer/index_list.h"
#include "viewer/pick_window.h"
#include "viewer/redraw_stack.h"
#include "viewer/viewer_files.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

// Shows the reading history as a choosing window and opens the documents picked from it.
// HistoryWindow makes one row for each entry of finding.history, in the same order, so a row's
// number leads straight back to its entry. ShowHistory closes the window before it moves the index
// list to the chosen entry and opens the document at the remembered line. It ends when nothing is
// chosen, or when the document is left in any way but Back.
PickWindow HistoryWindow(Platform& pc, const ViewerDatabase& db, const FindingWindows& finding) {
  PickWindow w;
  w.title = "History";
  for (const HistoryEntry& h : finding.history) {
    const std::vector<IndexRecord> record = ReadIndexRecords(pc, db, h.entry, 1);
    w.rows.push_back(Fit(std::string(TrimFill(record[0].Title)), 58) + "  line " +
                     RightAligned(h.line, 5));
  }
  w.footer = finding.history.empty()
                 ? "no documents read yet"
                 : std::to_string(finding.history.size()) + " documents, newest first";
  w.list.count = static_cast<int>(w.rows.size());
  return w;
}

}  // namespace

void ShowHistory(Viewer& v) {
  PickWindow w = HistoryWindow(v.pc, v.db, v.finding);
  for (;;) {
    OpenPickWindow(v.pc, v.run, v.windows, w);
    const int chosen = RunPickWindow(v.pc, v.run, v.windows, w, v.run.params.ListBorder, [&] {
      RedrawStack(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
    });
    ClosePickWindow(v.pc, v.windows);
    if (chosen == 0) return;
    // Choices count from 1, so row 3 is history[2]. The entry is copied, as the history changes
    // while its document is read and a reference could then name another one.
    const HistoryEntry h = v.finding.history[static_cast<std::size_t>(chosen - 1)];
    ShowEntry(v.pc, v.run, v.windows, v.db, v.list, v.search, h.entry);
    DocStart start;
    start.top_line = h.line;
    start.can_go_back = true;
    if (OpenDocuments(v, start).kind != DocExit::Kind::kBack) return;
    // The document just left is now the newest entry.
    w = HistoryWindow(v.pc, v.db, v.finding);
  }
}

}  // namespace talemo
