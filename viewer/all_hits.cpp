// The all-hits window: the counting scan with its progress, the rows, and
// opening a document at its first hit.
#include "viewer/all_hits.h"

#include <algorithm>
#include <optional>

#include "dialog/mouse_services.h"
#include "viewer/added_messages.h"
#include "viewer/doc_search.h"
#include "viewer/document_window.h"
#include "viewer/help.h"
#include "viewer/index_list.h"
#include "viewer/pick_window.h"
#include "viewer/redraw_stack.h"
#include "viewer/text_scan.h"
#include "viewer/viewer_files.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

std::string Counted(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Summary(const ViewerDatabase& db, const AllHits& found) {
  std::string text = Counted(static_cast<int64_t>(found.entries.size()), "entry", "entries") +
                     ", " + Counted(found.total, "hit", "hits");
  if (found.stopped) {
    text = "stopped after " + std::to_string(found.scanned) + " of " +
           std::to_string(db.EntryCount) + ": " + text;
  }
  return text;
}

std::string RowOf(const EntryHits& e, const IndexRecord& record) {
  return RightAligned(static_cast<int>(std::min<int64_t>(e.hits, 999999)), 6) + "  " +
         std::string(TrimFill(record.Title));
}

// Opens the entry's document at its first hit, marked; F2 there goes on
// to the next hit. The full-text search text comes back afterwards, so
// that F10 in the list and this window carry on.
void OpenAtFirstHit(Viewer& v, int entry, const std::string& text) {
  ShowEntry(v.pc, v.run, v.windows, v.db, v.list, v.search, entry);
  v.search.LastFullTextHit = entry;
  DocStart start;
  start.hit = FirstHit(v.pc, v.db, v.list, text);
  const std::string kept = v.search.FullTextSearchText;
  v.search.DocSearchText = text;
  v.search.FullTextSearchText.clear();
  (void)OpenDocuments(v, start);
  v.search.FullTextSearchText = kept;
}

}  // namespace

AllHits CountAllHits(Platform& pc, const RunSettings& run, WindowStack& windows,
                     const ViewerDatabase& db, const std::string& text) {
  AllHits found;
  TextScanner scanner(pc, db, text);
  ProgressClock progress(pc);
  for (int batch = 1; batch <= db.EntryCount; batch += kEntryBatch) {
    for (const EntryRun& entries :
         EntryRuns(pc, db, batch, std::min(kEntryBatch, db.EntryCount - batch + 1))) {
      // Hits come in line order, so the entry they fall in only moves on.
      std::vector<int64_t> hits(entries.ends.size(), 0);
      const TextScanner::Result result = scanner.Walk(
          entries.first_line, entries.line_count,
          [&](int64_t line) {
            ++hits[static_cast<std::size_t>(entries.EntryOf(line) - entries.first_entry)];
            return false;
          },
          [&](int64_t line) {
            if (progress.Due())
              ShowPickFooter(pc, run, windows,
                             "searching " + std::to_string(entries.EntryOf(line)) + " of " +
                                 std::to_string(db.EntryCount));
          });
      // A key keeps the entries searched to their end; the one it stopped
      // in is not counted.
      const int done = result == TextScanner::Result::kStopped
                           ? entries.EntriesBefore(scanner.stopped_at())
                           : entries.first_entry + static_cast<int>(entries.ends.size()) - 1;
      for (int e = entries.first_entry; e <= done; ++e) {
        const int64_t n = hits[static_cast<std::size_t>(e - entries.first_entry)];
        if (n == 0) continue;
        found.entries.push_back({e, n});
        found.total += n;
      }
      if (done >= entries.first_entry) found.scanned = done;
      if (result == TextScanner::Result::kStopped) {
        found.stopped = true;
        return found;
      }
    }
  }
  return found;
}

namespace {

// The all-hits window of one text: its rows and what was counted.
struct HitsWindow {
  std::string text;
  PickWindow w;
  AllHits found;
};

// Counts the hits of FullTextSearchText (or of the last text shown) in
// the window it opens, and shows them; nothing, and no window, without
// entries or a text (which a notice says).
std::optional<HitsWindow> OpenHitsWindow(Platform& pc, const RunSettings& run, WindowStack& windows,
                                         const ViewerDatabase& db, const Searches& search,
                                         FindingWindows& finding) {
  if (!search.FullTextSearchText.empty()) finding.hits_text = search.FullTextSearchText;
  HitsWindow hits;
  hits.text = finding.hits_text;
  if (db.EntryCount < 1) return std::nullopt;
  if (hits.text.empty()) {
    ShowNotice(pc, run, windows, AddedMessage(run.messages, msg::kAllHitsTitle),
               AddedMessage(run.messages, msg::kAllHitsNeedsSearch));
    return std::nullopt;
  }
  PickWindow& w = hits.w;
  w.title = "All hits of " + hits.text;
  OpenPickWindow(pc, run, windows, w);
  hits.found = CountAllHits(pc, run, windows, db, hits.text);
  // Clicks made while the scan ran are not for the rows it shows now.
  if (windows.mouse != 0) MouseDropClicks(pc);
  for (const EntryHits& e : hits.found.entries) {
    w.rows.push_back(RowOf(e, ReadIndexRecords(pc, db, e.entry, 1)[0]));
  }
  w.footer = Summary(db, hits.found);
  ShowPickRows(pc, run, windows, w);
  if (hits.found.entries.empty()) NotFoundSignal(pc, run.params);
  return hits;
}

}  // namespace

void ShowAllHits(Viewer& v) {
  std::optional<HitsWindow> hits =
      OpenHitsWindow(v.pc, v.run, v.windows, v.db, v.search, v.finding);
  if (!hits) return;
  for (;;) {
    const int chosen = RunPickWindow(v.pc, v.run, v.windows, hits->w, v.run.params.ListBorder, [&] {
      RedrawStack(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
    });
    ClosePickWindow(v.pc, v.windows);
    if (chosen == 0) return;
    OpenAtFirstHit(v, hits->found.entries[static_cast<std::size_t>(chosen - 1)].entry, hits->text);
    OpenPickWindow(v.pc, v.run, v.windows, hits->w);
  }
}

}  // namespace talemo
