// The one way tests lay down a database without running the builder: the
// index, text and key files made from entries and keys with the product's
// own record encoders and writers, so a test's database is what a reader
// meets in a real one, byte for byte. A test that needs what a real build
// never makes says so by name: AddRecord, AddKeyRecord and TextWidthField
// for fields no build writes, the spoil:: helpers at the end for a file
// broken after it was written (tests/common).
//
// Lines are numbered from 1 across the whole text file, as FirstLine and
// LineAfterAnchor count them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/record_files.h"
#include "database/records.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace talemo::testing_support {

// Where the text file goes: NAME.DB as the builder leaves it, or NAME
// alone as the starter lays it out for the viewer.
enum class TextFileName { kDotDb, kStem };

class TestDatabase {
 public:
  // An entry after the last one, as the builder lays entries out: its
  // first line is the one a document shows at its top (the title line).
  TestDatabase& Add(std::string_view title, const std::vector<std::string>& lines) {
    IndexRecord r;
    r.Title = std::string(title);
    r.FirstLine = static_cast<int32_t>(lines_.size()) + 1;
    r.LineCount = static_cast<int16_t>(lines.size());
    entries_.push_back(r);
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    return *this;
  }
  // An entry whose title line is its title, followed by `body`.
  TestDatabase& AddTitled(std::string_view title, const std::vector<std::string>& body = {}) {
    std::vector<std::string> lines = {std::string(title)};
    lines.insert(lines.end(), body.begin(), body.end());
    return Add(title, lines);
  }
  // An index record as given, with no text of its own: for an index whose
  // entries overlap, leave gaps or point past the text.
  TestDatabase& AddRecord(const IndexRecord& record) {
    entries_.push_back(record);
    return *this;
  }
  // Lines appended to the text file that no entry is given for.
  TestDatabase& AddText(const std::vector<std::string>& lines) {
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    return *this;
  }
  // A key to the anchor on text line `anchor_line`: its window starts on
  // the line after it and is `window_lines` long. The key file is written
  // in key order, as the builder sorts it.
  TestDatabase& Key(std::string_view anchor_text, int32_t anchor_line, int16_t window_lines) {
    keys_.push_back({FormKeyText(anchor_text), anchor_line + 1, window_lines});
    return *this;
  }
  // A key record as given (a window outside the text, say).
  TestDatabase& AddKeyRecord(const KeyRecord& key) {
    keys_.push_back(key);
    return *this;
  }
  // The text file's width W; without it, the longest line's.
  TestDatabase& Width(int width) {
    width_ = width;
    return *this;
  }
  TestDatabase& Description(std::string_view description) {
    description_ = std::string(description);
    return *this;
  }
  // The trailer's three TextWidth characters as stored, in place of W's
  // (" x7" is no number; "  0" reads as 78).
  TestDatabase& TextWidthField(std::string_view characters) {
    text_width_field_ = std::string(characters);
    return *this;
  }
  // Text line of line `k` of entry `entry` (both from 1).
  [[nodiscard]] int32_t TextLine(int entry, int k) const {
    return entries_.at(static_cast<std::size_t>(entry - 1)).FirstLine + k - 1;
  }
  [[nodiscard]] int width() const {
    if (width_ >= 0) return width_;
    std::size_t longest = 0;
    for (const std::string& l : lines_) longest = std::max(longest, l.size());
    return static_cast<int>(longest);
  }
  [[nodiscard]] const std::vector<IndexRecord>& entries() const { return entries_; }
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  [[nodiscard]] TrailerRecord Trailer() const {
    TrailerRecord t = MakeTrailer(width(), description_);
    if (!text_width_field_.empty()) t.TextWidth = text_width_field_;
    return t;
  }
  [[nodiscard]] std::vector<KeyRecord> Keys() const {
    std::vector<KeyRecord> sorted = keys_;
    std::stable_sort(sorted.begin(), sorted.end(), KeyLess);
    return sorted;
  }

  // The files' bytes, for a test that writes them where no DOS file
  // service reaches (a program under tmux) or spoils them first.
  [[nodiscard]] std::string IndexFile() const {
    std::string bytes;
    for (const IndexRecord& r : entries_) Append(&bytes, EncodeIndexRecord(r));
    Append(&bytes, EncodeTrailerRecord(Trailer()));
    return bytes;
  }
  [[nodiscard]] std::string TextFile() const {
    std::string bytes;
    for (const std::string& l : lines_) bytes += EncodeTextLine(l, width());
    return bytes;
  }
  [[nodiscard]] std::string KeyFile() const {
    std::string bytes;
    for (const KeyRecord& k : Keys()) Append(&bytes, EncodeKeyRecord(k));
    return bytes;
  }

  // STEM.NDX, the text file and STEM.KEY through the product's writers.
  // Without keys no key file is left (an older one is removed), as a
  // source without anchors builds none.
  [[nodiscard]] DbResult Write(DosFiles& files, const std::string& stem,
                               TextFileName text = TextFileName::kDotDb) const {
    DbResult r = WriteIndex(files, stem + ".NDX");
    if (r.ok()) r = WriteText(files, text == TextFileName::kDotDb ? stem + ".DB" : stem);
    if (!r.ok()) return r;
    if (!keys_.empty()) return WriteKeys(files, stem + ".KEY");
    const int e = files.Delete(stem + ".KEY");
    if (e != 0 && e != dos::kFileNotFound && e != dos::kPathNotFound)
      return {e, "cannot remove the old key file"};
    return {};
  }
  [[nodiscard]] DbResult WriteIndex(DosFiles& files, const std::string& name) const {
    return WriteIndexFile(files, name, entries_, Trailer());
  }
  [[nodiscard]] DbResult WriteText(DosFiles& files, const std::string& name) const {
    return WriteTextFile(files, name, lines_, width());
  }
  [[nodiscard]] DbResult WriteKeys(DosFiles& files, const std::string& name) const {
    return WriteKeyFile(files, name, Keys());
  }

 private:
  template <typename Bytes>
  static void Append(std::string* to, const Bytes& bytes) {
    to->append(bytes.data(), bytes.size());
  }

  std::vector<IndexRecord> entries_;
  std::vector<std::string> lines_;
  std::vector<KeyRecord> keys_;
  int width_ = -1;
  std::string description_;
  std::string text_width_field_;
};

// --- Spoiling a file: what a real build never leaves. ---
namespace spoil {

// The index without its trailer, as a build killed between its last entry
// and the trailer leaves it.
inline std::string CutTrailer(std::string index) {
  index.resize(index.size() >= index_layout::kRecordSize ? index.size() - index_layout::kRecordSize
                                                         : 0);
  return index;
}
// A host file read, changed by `change` and written back whole.
inline void HostFile(const std::filesystem::path& path,
                     const std::function<std::string(std::string)>& change) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << change(std::move(bytes));
}

}  // namespace spoil

// `entry`'s (from 1) bookmark set to `mark`, as the viewer sets one.
inline std::string WithBookmark(std::string index, int entry, int16_t mark) {
  PutInt16(index.data() + static_cast<std::size_t>(entry - 1) * index_layout::kRecordSize +
               index_layout::kBookmarkOffset,
           mark);
  return index;
}
// Entry `entry`'s (from 1) bookmark in an index file's bytes.
inline int16_t BookmarkOf(const std::string& index, int entry) {
  return GetInt16(index.data() + static_cast<std::size_t>(entry - 1) * index_layout::kRecordSize +
                  index_layout::kBookmarkOffset);
}

}  // namespace talemo::testing_support
