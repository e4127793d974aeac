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
void Missed(Viewer& v) {
  ReadIndexRecord(v.pc, v.db, v.list.CurrentEntry, v.list.record);
  NotFoundSignal(v.pc, v.run.params);
}

// A walk that was stopped by a key or found `entry` ends the search: the
// first is a miss, the second shows the entry.
bool EndsTheSearch(Viewer& v, TextScanner::Result result, int entry) {
  if (result == TextScanner::Result::kStopped) {
    // The mouse was not polled during the search: a click made meanwhile
    // was meant for a screen that is gone.
    if (v.windows.mouse != 0) MouseDropClicks(v.pc);
    Missed(v);
    return true;
  }
  if (result != TextScanner::Result::kFound) return false;
  FoundSignal(v.pc, v.run.params);
  v.search.LastFullTextHit = entry;
  ShowEntry(v, entry);
  return true;
}

}  // namespace

void SearchTitles(Viewer& v) {
  MouseCursorOff(v.pc);
  v.search.MarkColumn = 0;
  const std::string& text = v.search.TitleSearchText;
  for (int e = v.list.CurrentEntry + 1; e <= v.db.EntryCount; ++e) {
    ReadIndexRecord(v.pc, v.db, e, v.list.record);
    const std::size_t p = Capitals(TrimFill(v.list.record.Title)).find(text);
    if (p == std::string::npos) continue;
    v.search.MarkColumn = static_cast<int>(p) + 1;
    v.search.MarkText = v.list.record.Title.substr(p, text.size());
    ShowEntry(v, e);
    return;
  }
  Missed(v);
}

void SearchAllText(Viewer& v) {
  MouseCursorOff(v.pc);
  // F10 after a hit moves on to the next document.
  const int start = v.list.CurrentEntry == v.search.LastFullTextHit ? v.list.CurrentEntry + 1
                                                                    : v.list.CurrentEntry;
  TextScanner scanner(v.pc, v.db, v.search.FullTextSearchText);
  ProgressClock progress(v.pc);
  for (int batch = start; batch <= v.db.EntryCount; batch += kEntryBatch) {
    for (const EntryRun& run :
         EntryRuns(v.pc, v.db, batch, std::min(kEntryBatch, v.db.EntryCount - batch + 1))) {
      int found = 0;
      const TextScanner::Result result = scanner.Walk(
          run.first_line, run.line_count,
          [&](int64_t line) {
            found = run.EntryOf(line);
            return true;
          },
          [&](int64_t line) {
            if (progress.Due()) ShowEntryNumber(v.pc, v.run, v.db, run.EntryOf(line));
          });
      if (EndsTheSearch(v, result, found)) return;
    }
  }
  Missed(v);
}

void SearchAllTextBackwards(Viewer& v) {
  MouseCursorOff(v.pc);
  // N after a hit moves on to the document before it.
  const int start = v.list.CurrentEntry == v.search.LastFullTextHit ? v.list.CurrentEntry - 1
                                                                    : v.list.CurrentEntry;
  TextScanner scanner(v.pc, v.db, v.search.FullTextSearchText);
  ProgressClock progress(v.pc);
  // Entry by entry, the records read a batch at a time that ends with the
  // entry searched first.
  for (int last = start; last >= 1; last -= kEntryBatch) {
    const int first = std::max(1, last - kEntryBatch + 1);
    const std::vector<IndexRecord> batch = ReadIndexRecords(v.pc, v.db, first, last - first + 1);
    for (int e = last; e >= first; --e) {
      const IndexRecord& record = batch[static_cast<std::size_t>(e - first)];
      const TextScanner::Result result = scanner.Walk(
          int64_t{record.FirstLine} - 1, record.LineCount, [](int64_t) { return true; },
          [&](int64_t) {
            if (progress.Due()) ShowEntryNumber(v.pc, v.run, v.db, e);
          });
      if (EndsTheSearch(v, result, e)) return;
    }
  }
  Missed(v);
}

}  // namespace talemo
