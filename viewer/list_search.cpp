// The searches of the index list: titles (F1, F2) and the text of all
// documents from the current one on (F9, F10).
#include <algorithm>
#include <string>
#include <vector>

#include "dialog/mouse_services.h"
#include "primitives/video_output.h"
#include "viewer/capitals.h"
#include "viewer/doc_page.h"
#include "viewer/index_list.h"
#include "viewer/text_scan.h"
#include "viewer/viewer_files.h"

namespace talemo {
namespace {

// A search without a hit leaves the list as it was.
void Missed(Viewer& v) {
  ReadIndexRecord(v, v.CurrentEntry);
  NotFoundSignal(v);
}

}  // namespace

void SearchTitles(Viewer& v) {
  MouseCursorOff(v.pc);
  v.MarkColumn = 0;
  const std::string& text = v.TitleSearchText;
  for (int e = v.CurrentEntry + 1; e <= v.EntryCount; ++e) {
    ReadIndexRecord(v, e);
    const std::size_t p = Capitals(TrimFill(v.record.Title)).find(text);
    if (p == std::string::npos) continue;
    v.MarkColumn = static_cast<int>(p) + 1;
    v.MarkText = v.record.Title.substr(p, text.size());
    ShowEntry(v, e);
    return;
  }
  Missed(v);
}

namespace {

// The full-text search over the entries from `start` on, a step of `step`
// (+1 on, -1 back) at a time, up to the list's end or its start.
void SearchAllTextFrom(Viewer& v, int start, int step) {
  MouseCursorOff(v.pc);
  TextScanner scanner(v, v.FullTextSearchText);
  // The records come in batches: one read for many small documents.
  constexpr int kBatch = 1024;
  std::vector<IndexRecord> batch;
  int batch_first = start;
  for (int e = start; e >= 1 && e <= v.EntryCount; e += step) {
    PrintAt(v.pc, RightAligned(e, 4), 1, 4, v.params.ListColour);
    if (e < batch_first || e - batch_first >= static_cast<int>(batch.size())) {
      // Backwards, the batch ends with e.
      batch_first = step > 0 ? e : std::max(1, e - kBatch + 1);
      const int count = step > 0 ? std::min(kBatch, v.EntryCount - e + 1) : e - batch_first + 1;
      batch = ReadIndexRecords(v, batch_first, count);
    }
    const IndexRecord& record = batch[static_cast<std::size_t>(e - batch_first)];
    const TextScanner::Result result =
        scanner.Scan(int64_t{record.FirstLine} - 1, record.LineCount);
    if (result == TextScanner::Result::kStopped) {
      // The mouse was not polled during the search: a click made meanwhile
      // was meant for a screen that is gone.
      if (v.mouse != 0) MouseDropClicks(v.pc);
      break;
    }
    if (result == TextScanner::Result::kFound) {
      FoundSignal(v);
      v.LastFullTextHit = e;
      ShowEntry(v, e);
      return;
    }
  }
  Missed(v);
}

}  // namespace

void SearchAllText(Viewer& v) {
  // F10 after a hit moves on to the next document.
  const int start = v.CurrentEntry == v.LastFullTextHit ? v.CurrentEntry + 1 : v.CurrentEntry;
  SearchAllTextFrom(v, start, +1);
}

void SearchAllTextBackwards(Viewer& v) {
  // N after a hit moves on to the document before it.
  const int start = v.CurrentEntry == v.LastFullTextHit ? v.CurrentEntry - 1 : v.CurrentEntry;
  SearchAllTextFrom(v, start, -1);
}

}  // namespace talemo
