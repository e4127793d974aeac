// Reading and writing the database files record by record through DOS file
// handles. Readers distrust every byte: sizes, counts, the trailer and the
// line ranges are checked before anything is used, and every fault comes
// back as a value naming what is wrong (the caller adds the file's name).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "platform/dos_files.h"

namespace talemo {

struct DbResult {
  int error = 0;        // DOS error code of a failed call, 0 when none
  std::string problem;  // what is wrong, in words; empty when all is well
  [[nodiscard]] bool ok() const { return problem.empty(); }
};

// --- Index file. ---
struct IndexShape {
  int32_t entries = 0;  // N: the records before the trailer
  TrailerRecord trailer;
  int width = text_layout::kDefaultWidth;  // W as readers use it (78 for 0)
};
// Checks that the size is a multiple of 88 with at least the trailer, at
// most 32767 entries, that the last record is a trailer (43 bytes of 127)
// and that its TextWidth is a number of 0 to 999.
[[nodiscard]] DbResult ReadIndexShape(DosFiles& files, DosHandle handle, IndexShape* shape);
// N and W as every reader of a database takes them (the updater, the
// viewer, the starter): at least one record, the last of which is the
// trailer, N the records before it. An index whose last record is no
// trailer (neither its Filler of code 127 nor a TextWidth that is a
// number: a build cut short between its last entry and its trailer leaves
// one) is no database; the problem says so. W is the TextWidth's number
// (78 for 0); a trailer whose TextWidth is no number gives 78 with
// `width_is_number` false, which the updater refuses.
struct IndexTrailer {
  int64_t entries = 0;  // N, not cut to the most an index may hold
  int width = text_layout::kDefaultWidth;
  bool width_is_number = true;
  bool zero_width = false;  // TextWidth reads 0
  TrailerRecord trailer;
};
[[nodiscard]] DbResult ReadIndexTrailer(DosFiles& files, DosHandle handle, IndexTrailer* found);
// Record k, 1 to N + 1 (the trailer can be read as raw bytes this way too).
[[nodiscard]] DbResult ReadIndexBytes(DosFiles& files, DosHandle handle, int32_t k,
                                      IndexBytes* bytes);
[[nodiscard]] DbResult ReadIndexRecord(DosFiles& files, DosHandle handle, int32_t k,
                                       IndexRecord* record);
// Index records a reader in order takes at a time.
inline constexpr int32_t kIndexBatch = 1024;
// Records first .. first + count - 1 with one read, for a reader that
// takes them in order; fails as ReadIndexRecord would on the first one
// that is not there.
[[nodiscard]] DbResult ReadIndexRecords(DosFiles& files, DosHandle handle, int32_t first,
                                        int32_t count, std::vector<IndexRecord>* records);
[[nodiscard]] DbResult WriteIndexRecord(DosFiles& files, DosHandle handle, int32_t k,
                                        const IndexRecord& record);
// An entry whose lines lie inside a text file of `text_lines` lines:
// FirstLine >= 1, LineCount >= 0, FirstLine + LineCount - 1 <= text_lines.
[[nodiscard]] DbResult CheckEntry(const IndexRecord& record, int64_t text_lines);
// Records 1 to N as the builder writes them: FirstLine of record 1 is 1 and
// each later record starts where the one before ends (FirstLine + its
// LineCount), no LineCount negative. Records that overlap or leave gaps
// would have a reader copy lines again and again, so such an index is
// damaged; the problem names the first record that breaks the chain.
[[nodiscard]] DbResult CheckLineChain(DosFiles& files, DosHandle handle, int32_t entries);
// Whether `records` (1 to N) name only lines that a text file of
// `text_lines` lines holds: readers show lines past its end as blanks, so a
// text file cut short (a copy or an unpack broken off) would look like
// empty documents. The problem names the first entry that reaches past the
// end, with its title, and how many do.
[[nodiscard]] DbResult CheckEntriesInText(const std::vector<IndexRecord>& records,
                                          int64_t text_lines);
// The same over records 1 to `entries` of the open index file `index`,
// reading only their line numbers.
[[nodiscard]] DbResult CheckEntriesInText(DosFiles& files, DosHandle index, int32_t entries,
                                          int64_t text_lines);

// --- Text file. ---
// The number of whole lines of width W; a size that is not a multiple of
// W is reported, with `lines` still set to the whole lines.
[[nodiscard]] DbResult CountTextLines(DosFiles& files, DosHandle handle, int width, int64_t* lines);
// Line n (from 1) of width W into `line` (exactly W bytes; what lies past
// the end of the file reads as spaces and is reported).
[[nodiscard]] DbResult ReadTextLine(DosFiles& files, DosHandle handle, int width, int64_t n,
                                    std::string* line);

// --- Key file. ---
// The number of records; checks that the size is a multiple of 46 and the
// count at most 32767.
[[nodiscard]] DbResult CountKeyRecords(DosFiles& files, DosHandle handle, int32_t* count);
[[nodiscard]] DbResult ReadKeyRecord(DosFiles& files, DosHandle handle, int32_t k,
                                     KeyRecord* record);
// A key whose window (WindowLines lines from LineAfterAnchor - 1) lies
// inside a text file of `text_lines` lines; WindowLines may be 0.
[[nodiscard]] DbResult CheckKeyWindow(const KeyRecord& record, int64_t text_lines);

// --- Sequential writing. ---
// Appends records to a file through a buffer of its own and hands them to
// DOS in large writes; the bytes are the same as one positioned write per
// record. The first failure sticks: later appends do nothing and Finish
// reports it.
class RecordWriter {
 public:
  RecordWriter(DosFiles& files, DosHandle handle, std::size_t buffer_bytes = 1 << 20);
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;
  void Append(std::string_view bytes);
  // Appends `text` cut or filled with spaces to `width` bytes: one text-file
  // line, without a temporary copy. Inline: the builder calls it for every
  // line of a source.
  void AppendFixed(std::string_view text, std::size_t width) {
    if (text.size() < width && capacity_ - used_ > width && status_.ok()) {
      char* at = buffer_.get() + used_;
      if (!text.empty()) std::memcpy(at, text.data(), text.size());
      std::memset(at + text.size(), ' ', width - text.size());
      used_ += width;
      appended_ += static_cast<int64_t>(width);
      return;
    }
    AppendFixedSlowly(text, width);
  }
  // Writes out what is buffered; the result is the first failure, if any.
  [[nodiscard]] DbResult Flush();
  [[nodiscard]] const DbResult& status() const { return status_; }
  [[nodiscard]] int64_t bytes_appended() const { return appended_; }

 private:
  void AppendFixedSlowly(std::string_view text, std::size_t width);
  void WriteOut();
  DosFiles& files_;
  DosHandle handle_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int64_t appended_ = 0;
  DbResult status_;
};

// --- Whole files, for tests and tools that make a database at once. ---
[[nodiscard]] DbResult WriteIndexFile(DosFiles& files, std::string_view name,
                                      const std::vector<IndexRecord>& entries,
                                      const TrailerRecord& trailer);
[[nodiscard]] DbResult WriteKeyFile(DosFiles& files, std::string_view name,
                                    const std::vector<KeyRecord>& keys);
[[nodiscard]] DbResult WriteTextFile(DosFiles& files, std::string_view name,
                                     const std::vector<std::string>& lines, int width);

}  // namespace talemo
