// What links here: the anchors of the entry from the key file, the links
// to them from one buffered pass over the text file.
#include "viewer/links_here.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "database/link_rules.h"
#include "database/records.h"
#include "primitives/text_fields.h"
#include "viewer/links.h"
#include "viewer/pick_window.h"
#include "viewer/text_scan.h"
#include "viewer/viewer_files.h"

namespace talemo {
namespace {

// The KeyTexts (without trailing blanks) under which a link reaches a
// window starting in the range: of each KeyText with a record there, the
// record FindKey gives decides, as it does when the link is followed.
std::unordered_set<std::string> KeysInto(Platform& pc, const ViewerDatabase& db, int32_t first_line,
                                         int line_count) {
  // Two steps: one bulk read collects the keys with a record in the range, then FindKey is asked
  // for each. A KeyText can have several records, and if FindKey lands on one outside the range,
  // links with that text lead elsewhere and the key is dropped.
  std::unordered_set<std::string> keys;
  if (db.key_file == kNoHandle || db.KeyCount < 1) return keys;
  constexpr std::size_t kSize = key_layout::kRecordSize;
  std::string bytes(static_cast<std::size_t>(db.KeyCount) * kSize, '\0');
  std::size_t done = 0;
  int64_t position = 0;
  if (pc.files().Seek(db.key_file, 0, SeekFrom::kStart, &position) != 0 ||
      pc.files().Read(db.key_file, bytes.data(), bytes.size(), &done) != 0) {
    done = 0;
  }
  const auto inside = [&](const KeyRecord& record) {
    // The anchor is the line before LineAfterAnchor. For first_line 101 and line_count 20, anchors
    // 101 to 120 count, so LineAfterAnchor runs from 102 to 121. The sums are made in 64 bits so
    // that they cannot overflow.
    const int64_t anchor = int64_t{record.LineAfterAnchor} - 1;
    return anchor >= first_line && anchor < int64_t{first_line} + line_count;
  };
  std::unordered_set<std::string> candidates;
  KeyBytes one{};
  // The bound admits whole records: after a short read the cut-off one is ignored, and after a
  // failed read (done = 0) there are no candidates.
  for (std::size_t k = 0; (k + 1) * kSize <= done; ++k) {
    std::copy_n(bytes.data() + k * kSize, kSize, one.data());
    const KeyRecord record = DecodeKeyRecord(one);
    if (inside(record)) candidates.emplace(TrimFill(record.KeyText));
  }
  for (const std::string& key : candidates) {
    KeyRecord found;
    if (FindKey(pc, db, key, found) && inside(found)) keys.insert(key);
  }
  return keys;
}

// Entry of each text-file line, by the entries' FirstLine.
class EntryOfLine {
 public:
  EntryOfLine(Platform& pc, const ViewerDatabase& db) {
    const std::vector<IndexRecord> records = ReadIndexRecords(pc, db, 1, db.EntryCount);
    for (int e = 1; e <= db.EntryCount; ++e) {
      const IndexRecord& r = records[static_cast<std::size_t>(e - 1)];
      // Entries without lines stay out: one sharing its FirstLine with a real entry could be the
      // run Find lands on and hide that entry.
      if (r.LineCount > 0) runs_.push_back({r.FirstLine, r.LineCount, e});
    }
    std::stable_sort(runs_.begin(), runs_.end(),
                     [](const Run& a, const Run& b) { return a.first < b.first; });
  }
  // The entry whose lines hold `line`, 0 for none; `doc_line` its place.
  int Find(int32_t line, int& doc_line) const {
    auto it = std::upper_bound(runs_.begin(), runs_.end(), line,
                               [](int32_t l, const Run& r) { return l < r.first; });
    if (it == runs_.begin()) return 0;
    --it;
    if (line >= it->first + it->count) return 0;
    doc_line = line - it->first + 1;
    return it->entry;
  }

 private:
  struct Run {
    int32_t first;
    int count;
    int entry;
  };
  std::vector<Run> runs_;
};

}  // namespace

std::vector<LinkPlace> LinksHere(Platform& pc, const RunSettings& run, const ViewerDatabase& db,
                                 int32_t first_line, int line_count) {
  std::vector<LinkPlace> places;
  const std::unordered_set<std::string> keys = KeysInto(pc, db, first_line, line_count);
  // These tests spare the pass over the text file when no link could match, and they come before
  // the codes are narrowed to char.
  if (keys.empty() || !IsMarkCode(run.params.LinkOpenChar) || !IsMarkCode(run.params.LinkCloseChar))
    return places;
  const EntryOfLine entries(pc, db);
  const char open = static_cast<char>(run.params.LinkOpenChar);
  const char close = static_cast<char>(run.params.LinkCloseChar);
  const std::size_t width = static_cast<std::size_t>(db.W);
  int64_t size = 0;
  if (pc.files().Size(db.text_file, &size) != 0) return places;
  // Rounded up, so a last line cut short still counts: with W = 80, 8010 bytes make 101 lines.
  const int64_t lines = (size + db.W - 1) / db.W;
  // A buffer holds whole lines, at least one, so that no link is split between two reads.
  const int64_t per_buffer = std::max<int64_t>(1, static_cast<int64_t>(kScanBufferBytes / width));
  std::vector<char> buffer(static_cast<std::size_t>(per_buffer) * width);
  for (int64_t first = 0; first < lines; first += per_buffer) {
    const std::size_t bytes = static_cast<std::size_t>(std::min(per_buffer, lines - first)) * width;
    std::size_t done = 0;
    int64_t position = 0;
    if (pc.files().Seek(db.text_file, first * db.W, SeekFrom::kStart, &position) != 0 ||
        pc.files().Read(db.text_file, buffer.data(), bytes, &done) != 0) {
      done = 0;
    }
    // Blanks replace whatever was not read. Without them the previous block's bytes would stay in
    // the buffer and their links would be reported again at wrong lines. A failed read thus passes
    // as blank lines and the scan goes on.
    std::memset(buffer.data() + done, ' ', bytes - done);
    const char* base = buffer.data();
    std::size_t from = 0;
    while (from < bytes) {
      const void* found = std::memchr(base + from, open, bytes - from);
      if (found == nullptr) break;
      const std::size_t s = static_cast<std::size_t>(static_cast<const char*>(found) - base);
      // The end of the line holding s: with width 80 and s = 170 it is 240. The search for the
      // close character stops there, so a link cannot run on into the next line.
      const std::size_t line_end = s - s % width + width;
      const void* closing = std::memchr(base + s + 1, close, line_end - s - 1);
      // As the page's link scan: an open character without a close one
      // after it ends the line; after a link the next one may start right
      // after this open character.
      if (closing == nullptr) {
        from = line_end;
        continue;
      }
      from = s + 1;
      const std::size_t e = static_cast<std::size_t>(static_cast<const char*>(closing) - base);
      const std::string text(base + s + 1, e - s - 1);
      // The text is compared in key form, as the key file stores it, but `place.text` keeps the
      // spelling of the document.
      if (!keys.contains(FormLookupText(text))) continue;
      LinkPlace place;
      // `first` counts lines from 0 and the result from 1: with first = 200, width 80 and s = 170,
      // the line is 203. The offset in the line is 10, which gives column 13, the same value
      // ScanLinks stores as LinkColumn.
      place.line = static_cast<int32_t>(first + static_cast<int64_t>(s / width) + 1);
      place.entry = entries.Find(place.line, place.doc_line);
      if (place.entry == 0) continue;
      place.column = static_cast<int>(s % width) + 3;
      place.text = text;
      places.push_back(std::move(place));
    }
  }
  return places;
}

int EntryOfTextLine(Platform& pc, const ViewerDatabase& db, int32_t line, int& doc_line) {
  // Each call reads all index records and sorts them anew; for many lines keep one EntryOfLine, as
  // LinksHere does.
  return EntryOfLine(pc, db).Find(line, doc_line);
}

std::optional<LinkPlace> ShowLinksHere(Platform& pc, const RunSettings& run, WindowStack& windows,
                                       const ViewerDatabase& db, const IndexRecord& target,
                                       const std::function<void()>& redraw_below) {
  const std::vector<LinkPlace> places = LinksHere(pc, run, db, target.FirstLine, target.LineCount);
  PickWindow w;
  w.title = "Links to " + std::string(TrimFill(target.Title));
  // One row for each place, in the same order: the choice is turned back into an index of `places`
  // below, so no row may be skipped or moved. place.entry is at least 1 here, since LinksHere
  // drops links on lines of no entry.
  for (const LinkPlace& place : places) {
    const std::vector<IndexRecord> from = ReadIndexRecords(pc, db, place.entry, 1);
    w.rows.push_back(Fit(std::string(TrimFill(from[0].Title)), 38) + "  " + place.text);
  }
  w.footer = places.empty()
                 ? "no link leads here"
                 : std::to_string(places.size()) + (places.size() == 1 ? " link" : " links");
  w.list.count = static_cast<int>(w.rows.size());
  OpenPickWindow(pc, run, windows, w);
  const int chosen = RunPickWindow(pc, run, windows, w, run.params.DocBorder, redraw_below);
  // The window is closed before the result is looked at, so both ways out leave the window stack
  // as it was found.
  ClosePickWindow(pc, windows);
  if (chosen == 0) return std::nullopt;
  // Rows are numbered from 1, with 0 for no choice, hence the minus 1.
  return places[static_cast<std::size_t>(chosen - 1)];
}

}  // namespace talemo
