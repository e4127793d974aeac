// The searches of the index list: titles (F1, F2) and the text of all
// documents from the current one on (F9, F10) or back (?, N).
#include <algorithm>
#include <string>
#include <vector>

#include "dialog/mouse_services.h"
#include "platform/capitals.h"
#include "primitives/video_output.h"
#include "viewer/index_list.h"
#include "viewer/list_screen.h"
#include "viewer/text_scan.h"
#include "viewer/viewer_files.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

// A search without a hit leaves the list as it was.
void Missed(Platform& pc, const RunSettings& run, const ViewerDatabase& db, ListState& list) {
  ReadIndexRecord(pc, db, list.CurrentEntry, list.record);
  NotFoundSignal(pc, run.params);
}

// A walk that was stopped by a key or found `entry` ends the search: the
// first is a miss, the second shows the entry.
bool EndsTheSearch(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, ListState& list, Searches& search,
                   TextScanner::Result result, int entry) {
  if (result == TextScanner::Result::kStopped) {
    // The mouse was not polled during the search: a click made meanwhile
    // was meant for a screen that is gone.
    if (windows.mouse != 0) MouseDropClicks(pc);
    Missed(pc, run, db, list);
    return true;
  }
  if (result != TextScanner::Result::kFound) return false;
  FoundSignal(pc, run.params);
  search.LastFullTextHit = entry;
  ShowEntry(pc, run, windows, db, list, search, entry);
  return true;
}

}  // namespace

void SearchTitles(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, ListState& list, Searches& search) {
  MouseCursorOff(pc);
  search.MarkColumn = 0;
  const std::string& text = search.TitleSearchText;
  for (int e = list.CurrentEntry + 1; e <= db.EntryCount; ++e) {
    ReadIndexRecord(pc, db, e, list.record);
    const std::size_t p = Capitals(TrimFill(list.record.Title)).find(text);
    if (p == std::string::npos) continue;
    search.MarkColumn = static_cast<int>(p) + 1;
    search.MarkText = list.record.Title.substr(p, text.size());
    ShowEntry(pc, run, windows, db, list, search, e);
    return;
  }
  Missed(pc, run, db, list);
}

void SearchAllText(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, ListState& list, Searches& search) {
  MouseCursorOff(pc);
  // F10 after a hit moves on to the next document.
  const int start =
      list.CurrentEntry == search.LastFullTextHit ? list.CurrentEntry + 1 : list.CurrentEntry;
  TextScanner scanner(pc, db, search.FullTextSearchText);
  ProgressClock progress(pc);
  for (int batch = start; batch <= db.EntryCount; batch += kEntryBatch) {
    for (const EntryRun& entries :
         EntryRuns(pc, db, batch, std::min(kEntryBatch, db.EntryCount - batch + 1))) {
      int found = 0;
      const TextScanner::Result result = scanner.Walk(
          entries.first_line, entries.line_count,
          [&](int64_t line) {
            found = entries.EntryOf(line);
            return true;
          },
          [&](int64_t line) {
            if (progress.Due()) ShowEntryNumber(pc, run, db, entries.EntryOf(line));
          });
      if (EndsTheSearch(pc, run, windows, db, list, search, result, found)) return;
    }
  }
  Missed(pc, run, db, list);
}

void SearchAllTextBackwards(Platform& pc, const RunSettings& run, WindowStack& windows,
                            const ViewerDatabase& db, ListState& list, Searches& search) {
  MouseCursorOff(pc);
  // N after a hit moves on to the document before it.
  const int start =
      list.CurrentEntry == search.LastFullTextHit ? list.CurrentEntry - 1 : list.CurrentEntry;
  TextScanner scanner(pc, db, search.FullTextSearchText);
  ProgressClock progress(pc);
  // Entry by entry, the records read a batch at a time that ends with the
  // entry searched first.
  for (int last = start; last >= 1; last -= kEntryBatch) {
    const int first = std::max(1, last - kEntryBatch + 1);
    const std::vector<IndexRecord> batch = ReadIndexRecords(pc, db, first, last - first + 1);
    for (int e = last; e >= first; --e) {
      const IndexRecord& record = batch[static_cast<std::size_t>(e - first)];
      const TextScanner::Result result = scanner.Walk(
          int64_t{record.FirstLine} - 1, record.LineCount, [](int64_t) { return true; },
          [&](int64_t) {
            if (progress.Due()) ShowEntryNumber(pc, run, db, e);
          });
      if (EndsTheSearch(pc, run, windows, db, list, search, result, e)) return;
    }
  }
  Missed(pc, run, db, list);
}

}  // namespace talemo
