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

void SearchAllText(Viewer& v) {
  MouseCursorOff(v.pc);
  // F10 after a hit moves on to the next document.
  const int start = v.CurrentEntry == v.LastFullTextHit ? v.CurrentEntry + 1 : v.CurrentEntry;
  TextScanner scanner(v, v.FullTextSearchText);
  // The records come in batches: one read for many small documents.
  constexpr int kBatch = 1024;
  std::vector<IndexRecord> batch;
  int batch_first = start;
  for (int e = start; e <= v.EntryCount; ++e) {
    PrintAt(v.pc, RightAligned(e, 4), 1, 4, v.params.ListColour);
    if (e - batch_first >= static_cast<int>(batch.size())) {
      batch_first = e;
      batch = ReadIndexRecords(v, e, std::min(kBatch, v.EntryCount - e + 1));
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

}  // namespace talemo
