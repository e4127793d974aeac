// Listing and searching the shelf for the command line.
#include "starter/shelf_find.h"

#include <algorithm>
#include <cstdio>

#include "authoring/text_cut_short.h"
#include "database/full_text_scan.h"
#include "database/record_files.h"
#include "database/topic_rule.h"
#include "dialog/config_file.h"
#include "dialog/default_settings.h"
#include "dialog/window.h"
#include "platform/capitals.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "starter/cache_size.h"
#include "starter/working_set.h"

namespace talemo {
namespace {

// The entry records of a database of the shelf; empty after a line on
// standard error when they cannot be read.
std::vector<IndexRecord> ReadTitles(Platform& pc, const ShelfDatabase& db) {
  const std::string index = db.stem + ".NDX";
  std::string bytes;
  if (int e = ReadWholeFile(pc.files(), index, &bytes)) {
    pc.Report(index + ": warning: " + DosErrorText(e) + "; skipped");
    return {};
  }
  const std::size_t entries = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(db.entries, 0)), bytes.size() / index_layout::kRecordSize);
  std::vector<IndexRecord> records;
  records.reserve(entries);
  for (std::size_t i = 0; i < entries; ++i) {
    IndexBytes record{};
    std::copy_n(bytes.data() + i * index_layout::kRecordSize, record.size(), record.begin());
    records.push_back(DecodeIndexRecord(record));
  }
  return records;
}

std::string Size(int64_t bytes) {
  char text[32];
  if (bytes < 10 * 1024) {
    std::snprintf(text, sizeof text, "%lld B", static_cast<long long>(bytes));
  } else if (bytes < 10 * 1024 * 1024) {
    std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>(bytes >> 10));
  } else {
    std::snprintf(text, sizeof text, "%lld MB", static_cast<long long>(bytes >> 20));
  }
  return text;
}

bool WordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 128;
}

bool HoldsWord(std::string_view title, std::string_view word) {
  for (std::size_t at = title.find(word); at != std::string_view::npos;
       at = title.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !WordByte(title[at - 1])) && (end == title.size() || !WordByte(title[end])))
      return true;
  }
  return false;
}

}  // namespace

int ListShelf(Platform& pc) {
  const std::vector<ShelfDatabase> shelf = ReadShelf(pc);
  if (shelf.empty()) {
    std::string dirs;
    for (const std::string& dir : ShelfDirectories(pc)) dirs += (dirs.empty() ? "" : ":") + dir;
    pc.Report("TALEMO: no database on the shelf (" + dirs + ")");
    return 0;
  }
  for (const ShelfDatabase& db : shelf) {
    char figures[64];
    std::snprintf(figures, sizeof figures, "%6d %s", db.entries,
                  db.entries == 1 ? "entry  " : "entries");
    std::string line = Cp437ToUtf8(db.name) + "\t" + Cp437ToUtf8(db.description) + "\t" + figures +
                       "\t" + Size(db.bytes) + "\t" + (db.packed ? "packed" : "text") + "\t" +
                       db.directory;
    if (!db.hidden_by.empty()) line += "\t(hidden by " + db.hidden_by + ")";
    pc.Output(line);
  }
  return 0;
}

namespace {

// Bytes of the text file read at a time: small enough that the scan meets
// them in the processor's cache, where the read has just put them.
constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

// The text file's lines read a block at a time: the entries of a database
// follow one another in its text file, so one large read serves many.
class LineBlocks {
 public:
  LineBlocks(Platform& pc, DosHandle h, std::size_t width) : pc_(pc), h_(h), width_(width) {}

  // Lines first .. first + count - 1 (from 1); what lies past the end of
  // the file reads as blanks, as in the viewer.
  std::string_view Lines(int64_t first, int64_t count) {
    if (first < first_ || first + count > first_ + lines_) Fill(first, count);
    const auto at = static_cast<std::size_t>(first - first_) * width_;
    return std::string_view(buffer_).substr(at, static_cast<std::size_t>(count) * width_);
  }

 private:
  void Fill(int64_t first, int64_t count) {
    first_ = first;
    lines_ = std::max<int64_t>(count, static_cast<int64_t>(kBlockBytes / width_));
    buffer_.resize(static_cast<std::size_t>(lines_) * width_);
    std::size_t got = 0;
    if (pc_.files().Seek(h_, (first - 1) * static_cast<int64_t>(width_), SeekFrom::kStart,
                         nullptr) != dos::kOk ||
        pc_.files().Read(h_, buffer_.data(), buffer_.size(), &got) != dos::kOk) {
      got = 0;
    }
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(got), buffer_.end(), ' ');
  }

  Platform& pc_;
  DosHandle h_;
  std::size_t width_;
  std::string buffer_;
  int64_t first_ = 0;
  int64_t lines_ = 0;
};

// The hits of one database, entry by entry: each line that holds the text
// printed as it is met, or with `count` one line an entry at its end.
class TextHits {
 public:
  TextHits(Platform& pc, const ShelfDatabase& db, const std::vector<IndexRecord>& records,
           bool count)
      : pc_(pc), name_(Cp437ToUtf8(db.name)), records_(records), count_(count) {}

  // A hit on text-file line `line` (from 1), of entry `entry` (from 0),
  // whose text is `text`.
  void Hit(std::size_t entry, int64_t line, std::string_view text) {
    if (entry != entry_) End();
    entry_ = entry;
    ++hits_;
    found_ = true;
    if (count_ || line == line_) return;
    line_ = line;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    pc_.Output(Where(entry) + std::to_string(line - records_[entry].FirstLine + 1) + ": " +
               Cp437ToUtf8(text));
  }
  // The end of the entry whose hits came last.
  void End() {
    if (count_ && hits_ > 0) {
      pc_.Output(Where(entry_) + " " + std::to_string(hits_) + " " +
                 Cp437ToUtf8(TrimFill(records_[entry_].Title)));
    }
    hits_ = 0;
  }
  bool found() const { return found_; }

 private:
  std::string Where(std::size_t entry) const {
    return name_ + ":" + std::to_string(entry + 1) + ":";
  }

  Platform& pc_;
  std::string name_;
  const std::vector<IndexRecord>& records_;
  bool count_;
  std::size_t entry_ = 0;
  int64_t hits_ = 0;
  int64_t line_ = 0;
  bool found_ = false;
};

// Scans the entries records[first .. last], whose lines follow one another
// in the text file, in one walk of large blocks.
void ScanRun(LineBlocks& blocks, const FullTextScan& scan, const std::vector<IndexRecord>& records,
             std::size_t first, std::size_t last, TextHits& hits) {
  const auto width = static_cast<int64_t>(scan.width());
  const int64_t block_lines = std::max<int64_t>(1, static_cast<int64_t>(kBlockBytes) / width);
  const int64_t run_end = int64_t{records[last].FirstLine} + records[last].LineCount;
  std::size_t entry = first;
  for (int64_t block = records[first].FirstLine; block < run_end; block += block_lines) {
    const int64_t lines = std::min(block_lines, run_end - block);
    const std::string_view view = blocks.Lines(block, lines);
    for (std::size_t pos = scan.Find(view, 0); pos != FullTextScan::kNoHit;
         pos = scan.Find(view, pos + scan.size())) {
      const int64_t line = block + static_cast<int64_t>(pos / scan.width());
      while (line >= int64_t{records[entry].FirstLine} + records[entry].LineCount) ++entry;
      hits.Hit(entry, line, view.substr(pos - pos % scan.width(), scan.width()));
    }
  }
}

// FindText in one database; true when it holds the text.
bool FindTextIn(Platform& pc, const ShelfDatabase& db, const std::string& wanted, bool count,
                int cache_mb) {
  if (wanted.size() > static_cast<std::size_t>(db.width)) return false;
  DatabaseFiles files;
  std::string message, text_file;
  if (!LocateDatabase(pc, db.stem, TextOrder::kTextFirst, &files, &message) ||
      !DatabaseText(pc, files, cache_mb, &text_file, &message)) {
    if (message.empty()) message = "its packed text cannot be unpacked into the cache";
    pc.Report(db.stem + ": warning: " + message + "; skipped");
    return false;
  }
  DosHandle h = kNoHandle;
  if (int e = pc.files().Open(text_file, OpenMode::kRead, &h)) {
    pc.Report(text_file + ": warning: " + DosErrorText(e) + "; skipped");
    return false;
  }
  const std::vector<IndexRecord> records = ReadTitles(pc, db);
  int64_t text_lines = 0;
  (void)CountTextLines(pc.files(), h, db.width, &text_lines);
  ReportTextCutShort(pc, text_file, CheckEntriesInText(records, text_lines));
  const FullTextScan scan(wanted, static_cast<std::size_t>(db.width));
  LineBlocks blocks(pc, h, scan.width());
  TextHits hits(pc, db, records, count);
  // The builder writes each entry's lines right after the one before;
  // entries that do not follow one another (a damaged index) are runs of
  // their own, so each is searched over its own lines, as the viewer does.
  auto usable = [&records](std::size_t i) {
    return records[i].FirstLine >= 1 && records[i].LineCount >= 1;
  };
  for (std::size_t first = 0; first < records.size(); ++first) {
    if (!usable(first)) continue;
    std::size_t last = first;
    while (last + 1 < records.size() && usable(last + 1) &&
           records[last + 1].FirstLine ==
               int64_t{records[last].FirstLine} + records[last].LineCount) {
      ++last;
    }
    ScanRun(blocks, scan, records, first, last, hits);
    first = last;
  }
  hits.End();
  (void)pc.files().Close(h);
  return hits.found();
}

}  // namespace

int FindText(Platform& pc, std::string_view text, bool count) {
  const std::string wanted = Capitals(text);
  if (wanted.empty()) {
    pc.Report("TALEMO: -K needs a text to look for (see TALEMO --help)");
    return 1;
  }
  ConfigSettings settings = DefaultSettings();
  CellBuffer cells{};
  ReadConfiguration(pc, "TALEMO.CFG: a line cannot be understood", settings, cells);
  bool found = false;
  for (const ShelfDatabase& db : VisibleShelf(pc)) {
    if (FindTextIn(pc, db, wanted, count, CacheSetting(settings))) found = true;
  }
  return found ? 0 : 1;
}

int TitleRank(std::string_view title, const std::vector<std::string>& words) {
  std::string whole;
  for (const std::string& w : words) whole += (whole.empty() ? "" : " ") + w;
  bool all_words = true;
  for (const std::string& w : words) {
    if (title.find(w) == std::string_view::npos) return -1;
    all_words = all_words && HoldsWord(title, w);
  }
  if (title == whole) return 0;
  if (title.starts_with(whole)) return 1;
  return all_words ? 2 : 3;
}

int FindTitles(Platform& pc, const std::vector<std::string>& words) {
  std::vector<std::string> wanted;
  // A word of blanks alone matches no title, which are kept without their
  // blanks at either end, so it is no word to look for.
  for (const std::string& w : words) {
    if (w.find_first_not_of(' ') != std::string::npos) wanted.push_back(Capitals(w));
  }
  if (wanted.empty()) {
    pc.Report("TALEMO: -k needs a word to look for (see TALEMO --help)");
    return 1;
  }
  struct Found {
    int rank;
    std::string line;
  };
  std::vector<Found> found;
  for (const ShelfDatabase& db : VisibleShelf(pc)) {
    const std::vector<IndexRecord> records = ReadTitles(pc, db);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const std::string_view title = TrimFill(records[i].Title);
      const int rank = TitleRank(Capitals(title), wanted);
      if (rank < 0) continue;
      found.push_back(
          {rank, Cp437ToUtf8(db.name) + ":" + std::to_string(i + 1) + ": " + Cp437ToUtf8(title)});
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.rank < b.rank; });
  for (const Found& f : found) pc.Output(f.line);
  return found.empty() ? 1 : 0;
}

std::vector<TopicMatch> TopicOnShelf(Platform& pc, const std::vector<ShelfDatabase>& shelf,
                                     std::string_view topic) {
  std::vector<TopicMatch> matches;
  const std::string lookup = FormLookupText(topic);
  for (const ShelfDatabase& db : shelf) {
    const std::vector<IndexRecord> records = ReadTitles(pc, db);
    int entry = TitleTopicEntry(records, topic);
    if (entry == 0 && db.has_keys) {
      DosHandle h = kNoHandle;
      int32_t count = 0;
      if (pc.files().Open(db.stem + ".KEY", OpenMode::kRead, &h) == dos::kOk) {
        if (CountKeyRecords(pc.files(), h, &count).ok()) {
          if (auto key = FindKeyRecord(pc.files(), h, count, lookup)) {
            entry = AnchorEntry(records, *key);
          }
        }
        (void)pc.files().Close(h);
      }
    }
    if (entry == 0) continue;
    matches.push_back(
        {db, entry, std::string(TrimFill(records[static_cast<std::size_t>(entry - 1)].Title))});
  }
  return matches;
}

}  // namespace talemo
