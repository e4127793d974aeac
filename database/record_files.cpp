// Record-by-record reading and writing of the database files, with every
// size and range checked before a byte is trusted.
#include "database/record_files.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dos_error.h"

namespace talemo {

namespace {

// An error of 0 is for faults found in the data itself, where no DOS call failed; the problem text
// then carries the whole message.
DbResult Fault(std::string problem, int error = 0) { return DbResult{error, std::move(problem)}; }

DbResult DosFault(const char* what, int error) {
  return Fault(std::string(what) + ": " + DosErrorText(error), error);
}

// Reads `count` bytes at `offset`; `done` gets how many came.
DbResult ReadAt(DosFiles& files, DosHandle handle, int64_t offset, void* buffer, std::size_t count,
                std::size_t* done) {
  *done = 0;
  // A read that ends early is no fault at this level; the callers compare `done` with what they
  // asked for and decide.
  int64_t position = 0;
  if (int e = files.Seek(handle, offset, SeekFrom::kStart, &position)) return DosFault("seek", e);
  if (int e = files.Read(handle, buffer, count, done)) return DosFault("read", e);
  return {};
}

DbResult WriteAt(DosFiles& files, DosHandle handle, int64_t offset, const void* buffer,
                 std::size_t count) {
  int64_t position = 0;
  if (int e = files.Seek(handle, offset, SeekFrom::kStart, &position)) return DosFault("seek", e);
  std::size_t done = 0;
  if (int e = files.Write(handle, buffer, count, &done)) return DosFault("write", e);
  // DOS reports a full disk by a short count and no error code, so the count has to be compared to
  // notice it.
  if (done != count) return DosFault("write", dos::kDiskFull);
  return {};
}

DbResult FileSize(DosFiles& files, DosHandle handle, int64_t* size) {
  if (int e = files.Size(handle, size)) return DosFault("size", e);
  return {};
}

// Record k (from 1) lies at (k - 1) times the record's size, so record 3 starts after two whole
// records. The product is formed in 64 bits, since a high k would overflow 32. A record that comes
// only in part counts as past the end.
template <typename Bytes>
DbResult ReadRecordBytes(DosFiles& files, DosHandle handle, int32_t k, Bytes* bytes,
                         const char* kind) {
  if (k < 1) return Fault(std::string(kind) + " record " + std::to_string(k) + " does not exist");
  std::size_t done = 0;
  DbResult r = ReadAt(files, handle, int64_t{k - 1} * int64_t(bytes->size()), bytes->data(),
                      bytes->size(), &done);
  if (!r.ok()) return r;
  if (done != bytes->size())
    return Fault(std::string(kind) + " record " + std::to_string(k) + " is past the end",
                 dos::kShortRead);
  return {};
}

}  // namespace

// The strict reading of the index: whole records, no more than kMaxEntries entries, a filled
// trailer and a numeric width. The last record is the trailer, so a file of five records has 4
// entries and its trailer is record 5. `shape` is written after the last check, so a fault leaves
// it as it was.
DbResult ReadIndexShape(DosFiles& files, DosHandle handle, IndexShape* shape) {
  using namespace index_layout;
  int64_t size = 0;
  if (DbResult r = FileSize(files, handle, &size); !r.ok()) return r;
  if (size % int64_t{kRecordSize} != 0)
    return Fault("size " + std::to_string(size) + " is not a multiple of " +
                 std::to_string(kRecordSize));
  // Size 0 passes the test for whole records above, and would give -1 entries below.
  if (size == 0) return Fault("the trailer record is missing (the file is empty)");
  int64_t entries = size / int64_t{kRecordSize} - 1;
  // This bound also makes the narrowing to a 32-bit record number below lossless.
  if (entries > kMaxEntries)
    return Fault(std::to_string(entries) + " entries, more than " + std::to_string(kMaxEntries));
  IndexBytes bytes;
  if (DbResult r = ReadIndexBytes(files, handle, static_cast<int32_t>(entries + 1), &bytes);
      !r.ok())
    return r;
  bool filler =
      std::all_of(bytes.begin() + kFillerOffset, bytes.begin() + kFillerOffset + kFillerWidth,
                  [](char c) { return c == kFillerChar; });
  if (!filler) return Fault("the last record is not a trailer record");
  TrailerRecord trailer = DecodeTrailerRecord(bytes);
  int width = 0;
  if (!ParseTextWidth(trailer.TextWidth, &width))
    return Fault("the trailer's TextWidth \"" + trailer.TextWidth + "\" is not a number");
  shape->entries = static_cast<int32_t>(entries);
  shape->trailer = std::move(trailer);
  shape->width = width;
  return {};
}

// The lenient reading, for a file that may not be an index at all. Bytes after the last whole
// record are ignored, and the last record passes as a trailer if either its filler or its text
// width is right. ReadIndexShape demands both.
DbResult ReadIndexTrailer(DosFiles& files, DosHandle handle, IndexTrailer* found) {
  constexpr int64_t kRecord = index_layout::kRecordSize;
  int64_t size = 0;
  if (int e = files.Size(handle, &size))
    return Fault(std::string("cannot read (") + DosErrorText(e) + ")", e);
  if (size < kRecord) return Fault("not a database (shorter than one record)");
  // The division drops a partial record at the end: with two and a half records, record 2 is taken
  // as the trailer.
  const int64_t records = size / kRecord;
  if (records - 1 > INT32_MAX) return Fault("not a database (too large)");
  IndexBytes bytes{};
  if (DbResult r = ReadIndexBytes(files, handle, static_cast<int32_t>(records), &bytes); !r.ok())
    return r;
  // From here on `found` is being filled, so it may hold the trailer and a width even when a fault
  // is returned below.
  found->trailer = DecodeTrailerRecord(bytes);
  using index_layout::kFillerChar, index_layout::kFillerOffset, index_layout::kFillerWidth;
  const bool filler =
      std::all_of(bytes.begin() + kFillerOffset, bytes.begin() + kFillerOffset + kFillerWidth,
                  [](char c) { return c == kFillerChar; });
  found->width_is_number = ParseTextWidth(found->trailer.TextWidth, &found->width);
  // Gives the caller a width to work with where the filler alone identifies the trailer;
  // width_is_number tells that it was not read from the file.
  if (!found->width_is_number) found->width = text_layout::kDefaultWidth;
  if (!filler && !found->width_is_number)
    return Fault(
        "not a database (its last record gives no text width: no trailer, the index "
        "cut short?)");
  // True for a field of nothing but blanks and zeros, so a blank width counts as zero here too.
  found->zero_width = found->trailer.TextWidth.find_first_not_of(" 0") == std::string::npos;
  found->entries = records - 1;
  return {};
}

DbResult ReadIndexBytes(DosFiles& files, DosHandle handle, int32_t k, IndexBytes* bytes) {
  return ReadRecordBytes(files, handle, k, bytes, "index");
}

DbResult ReadIndexRecord(DosFiles& files, DosHandle handle, int32_t k, IndexRecord* record) {
  IndexBytes bytes;
  DbResult r = ReadIndexBytes(files, handle, k, &bytes);
  if (r.ok()) *record = DecodeIndexRecord(bytes);
  return r;
}

// Fetches the records with one seek and one read. If the file ends early, the whole records that
// came stay in `records` although a fault is returned: asked for 4 from record 5 in a file of 6,
// it delivers records 5 and 6 and names record 7 as past the end.
DbResult ReadIndexRecords(DosFiles& files, DosHandle handle, int32_t first, int32_t count,
                          std::vector<IndexRecord>* records) {
  records->clear();
  // Tested before `first`, so a request for no records succeeds whatever its start.
  if (count <= 0) return {};
  if (first < 1) return Fault("index record " + std::to_string(first) + " does not exist");
  constexpr auto kSize = static_cast<std::size_t>(index_layout::kRecordSize);
  std::string bytes(static_cast<std::size_t>(count) * kSize, '\0');
  std::size_t done = 0;
  if (DbResult r = ReadAt(files, handle, int64_t{first - 1} * int64_t{index_layout::kRecordSize},
                          bytes.data(), bytes.size(), &done);
      !r.ok())
    return r;
  records->reserve(static_cast<std::size_t>(count));
  IndexBytes one{};
  // The condition leaves out a last record that was read only in part.
  for (std::size_t at = 0; at + kSize <= done; at += kSize) {
    std::memcpy(one.data(), bytes.data() + at, kSize);
    records->push_back(DecodeIndexRecord(one));
  }
  if (records->size() < static_cast<std::size_t>(count))
    return Fault("index record " + std::to_string(first + static_cast<int32_t>(records->size())) +
                     " is past the end",
                 dos::kShortRead);
  return {};
}

// Overwrites one record in place. k is not compared with the file's size, so keeping it within the
// index is the caller's task.
DbResult WriteIndexRecord(DosFiles& files, DosHandle handle, int32_t k, const IndexRecord& record) {
  if (k < 1) return Fault("index record " + std::to_string(k) + " does not exist");
  IndexBytes bytes = EncodeIndexRecord(record);
  return WriteAt(files, handle, int64_t{k - 1} * int64_t{index_layout::kRecordSize}, bytes.data(),
                 bytes.size());
}

DbResult CheckEntry(const IndexRecord& record, int64_t text_lines) {
  if (record.FirstLine < 1)
    return Fault("FirstLine " + std::to_string(record.FirstLine) + " is before the first line");
  if (record.LineCount < 0)
    return Fault("LineCount " + std::to_string(record.LineCount) + " is negative");
  if (int64_t{record.FirstLine} + record.LineCount - 1 > text_lines)
    return Fault("lines " + std::to_string(record.FirstLine) + " to " +
                 std::to_string(int64_t{record.FirstLine} + record.LineCount - 1) +
                 " lie outside the text file's " + std::to_string(text_lines) + " lines");
  return {};
}

DbResult CheckLineChain(DosFiles& files, DosHandle handle, int32_t entries) {
  int64_t expected = 1;
  std::vector<IndexRecord> batch;
  for (int32_t k = 1; k <= entries; ++k) {
    // The place of record k in the current batch; 0 means that the next batch has to be read
    // first.
    const auto in_batch = static_cast<std::size_t>((k - 1) % kIndexBatch);
    if (in_batch == 0) {
      // The minimum keeps the last batch from reaching into the trailer record. A batch that comes
      // short is a fault, so batch[in_batch] below exists.
      if (DbResult r =
              ReadIndexRecords(files, handle, k, std::min(kIndexBatch, entries - k + 1), &batch);
          !r.ok())
        return r;
    }
    const IndexRecord& record = batch[in_batch];
    const std::string where = "record " + std::to_string(k);
    if (record.FirstLine != expected)
      return Fault(where + " starts at line " + std::to_string(record.FirstLine) +
                   " instead of line " + std::to_string(expected) +
                   (k == 1 ? std::string(" (the first line)")
                           : " (the line after record " + std::to_string(k - 1) + ")"));
    // Tested before the addition, since a negative count would move the expected line backwards.
    if (record.LineCount < 0)
      return Fault(where + " has a negative LineCount " + std::to_string(record.LineCount));
    expected += record.LineCount;
  }
  return {};
}

namespace {
// Over entries 1 to `count`, `lines(k)` giving entry k+1's first line and
// line count and `record(k)` the whole record, taken only for the first
// entry that reaches past the end.
template <class Lines, class Record>
DbResult EntriesInText(std::size_t count, int64_t text_lines, Lines lines, Record record) {
  std::size_t beyond = 0;
  std::string first_problem;
  for (std::size_t k = 0; k < count; ++k) {
    // `lines` has to return a pair; k counts from 0 here, while the message below counts entries
    // from 1.
    const auto [first_line, line_count] = lines(k);
    // An empty entry, or one whose numbers make no line at all, names no
    // line to miss.
    if (first_line < 1 || line_count < 1) continue;
    if (int64_t{first_line} + line_count - 1 <= text_lines) continue;
    // The loop goes on after the first hit to count the others, but the whole record is fetched
    // and described just once.
    if (++beyond == 1) {
      const IndexRecord whole = record(k);
      // CheckEntry is sure to fail on this record, as the same numbers have just failed the same
      // comparison; it supplies the wording.
      first_problem = "entry " + std::to_string(k + 1) + " \"" +
                      std::string(TrimFill(whole.Title)) +
                      "\": " + CheckEntry(whole, text_lines).problem;
    }
  }
  if (beyond == 0) return {};
  // With three such entries the message describes the first and adds "(and 2 entries after it)".
  return Fault(first_problem +
               (beyond > 1 ? " (and " + std::to_string(beyond - 1) +
                                 (beyond == 2 ? " entry" : " entries") + " after it)"
                           : "") +
               "; lines past the end show as blanks");
}
}  // namespace

DbResult CheckEntriesInText(const std::vector<IndexRecord>& records, int64_t text_lines) {
  return EntriesInText(
      records.size(), text_lines,
      [&records](std::size_t k) {
        return std::pair{records[k].FirstLine, records[k].LineCount};
      },
      [&records](std::size_t k) { return records[k]; });
}

DbResult CheckEntriesInText(DosFiles& files, DosHandle index, int32_t entries, int64_t text_lines) {
  if (entries <= 0) return {};
  // Only the line numbers are read out of each record: the viewer makes
  // this check at every start, and a title each would cost more than the
  // rest of a large database's start-up.
  constexpr auto kSize = static_cast<std::size_t>(index_layout::kRecordSize);
  // One read takes in all entries, so the memory needed grows with the index. `bytes` must outlive
  // the two lambdas below, which read through a pointer into it.
  std::string bytes(static_cast<std::size_t>(entries) * kSize, '\0');
  std::size_t done = 0;
  if (DbResult r = ReadAt(files, index, 0, bytes.data(), bytes.size(), &done); !r.ok()) return r;
  const char* at = bytes.data();
  return EntriesInText(
      done / kSize, text_lines,
      [at](std::size_t k) {
        const char* record = at + k * kSize;
        return std::pair{GetInt32(record + index_layout::kFirstLineOffset),
                         GetInt16(record + index_layout::kLineCountOffset)};
      },
      [at](std::size_t k) {
        IndexBytes one{};
        std::memcpy(one.data(), at + k * kSize, kSize);
        return DecodeIndexRecord(one);
      });
}

// Gives the number of whole lines even where it reports a remainder: 805 bytes at width 80 set
// `lines` to 10 and return a fault, so a caller may go on with the 10. After the other faults it
// is 0.
DbResult CountTextLines(DosFiles& files, DosHandle handle, int width, int64_t* lines) {
  *lines = 0;
  // Also keeps a width of 0 out of the division below.
  if (width < 1 || width > text_layout::kMaxWidth)
    return Fault("line width " + std::to_string(width) + " is out of range");
  int64_t size = 0;
  if (DbResult r = FileSize(files, handle, &size); !r.ok()) return r;
  *lines = size / width;
  if (size % width != 0)
    return Fault("size " + std::to_string(size) + " is not a multiple of the line width " +
                 std::to_string(width));
  return {};
}

// Fills `line` with blanks to the full width before reading, so a line number below 1 or past the
// end still leaves a line of the right length. Only a width out of range leaves `line` untouched.
DbResult ReadTextLine(DosFiles& files, DosHandle handle, int width, int64_t n, std::string* line) {
  if (width < 1 || width > text_layout::kMaxWidth)
    return Fault("line width " + std::to_string(width) + " is out of range");
  line->assign(static_cast<std::size_t>(width), ' ');
  if (n < 1) return Fault("text line " + std::to_string(n) + " does not exist");
  std::size_t done = 0;
  DbResult r = ReadAt(files, handle, (n - 1) * width, line->data(), line->size(), &done);
  if (!r.ok()) return r;
  if (done != line->size()) {
    // Keeps the bytes that came and blanks the rest: if 30 of 80 arrive, the line has those 30 and
    // 50 blanks.
    std::fill(line->begin() + static_cast<std::ptrdiff_t>(done), line->end(), ' ');
    return Fault("text line " + std::to_string(n) + " is past the end", dos::kShortRead);
  }
  return {};
}

// The key file has no trailer, so an empty file is valid and holds 0 keys. Unlike CountTextLines,
// a size with a remainder leaves the count at 0.
DbResult CountKeyRecords(DosFiles& files, DosHandle handle, int32_t* count) {
  *count = 0;
  int64_t size = 0;
  if (DbResult r = FileSize(files, handle, &size); !r.ok()) return r;
  if (size % int64_t{key_layout::kRecordSize} != 0)
    return Fault("size " + std::to_string(size) + " is not a multiple of " +
                 std::to_string(key_layout::kRecordSize));
  int64_t records = size / int64_t{key_layout::kRecordSize};
  // Tested in 64 bits, before the count is narrowed.
  if (records > kMaxKeyRecords)
    return Fault(std::to_string(records) + " keys, more than " + std::to_string(kMaxKeyRecords));
  *count = static_cast<int32_t>(records);
  return {};
}

DbResult ReadKeyRecord(DosFiles& files, DosHandle handle, int32_t k, KeyRecord* record) {
  KeyBytes bytes;
  DbResult r = ReadRecordBytes(files, handle, k, &bytes, "key");
  if (r.ok()) *record = DecodeKeyRecord(bytes);
  return r;
}

DbResult CheckKeyWindow(const KeyRecord& record, int64_t text_lines) {
  int64_t first = int64_t{record.LineAfterAnchor} - 1;
  if (first < 1 || first > text_lines)
    return Fault("anchor line " + std::to_string(first) + " lies outside the text file's " +
                 std::to_string(text_lines) + " lines");
  if (record.WindowLines < 0)
    return Fault("WindowLines " + std::to_string(record.WindowLines) + " is negative");
  if (first + record.WindowLines - 1 > text_lines)
    return Fault("the window of " + std::to_string(record.WindowLines) +
                 " lines runs past the text file's " + std::to_string(text_lines) + " lines");
  return {};
}

// The capacity is at least 1, because Append would loop for ever on a buffer that takes no byte.
RecordWriter::RecordWriter(DosFiles& files, DosHandle handle, std::size_t buffer_bytes)
    : files_(files),
      handle_(handle),
      capacity_(std::max<std::size_t>(buffer_bytes, 1)),
      buffer_(new char[capacity_]) {}

// Collects bytes and writes them out whenever the buffer is full. With 65536 bytes of capacity and
// 65500 used, 100 more fill the last 36 places, cause a write, and leave 64 in the buffer. After a
// failure further calls do nothing, so callers can append freely and look at the result of Flush
// once.
void RecordWriter::Append(std::string_view bytes) {
  if (!status_.ok()) return;
  // Counts bytes taken in, not bytes on disk: some may still be in the buffer or be lost by a
  // failed write.
  appended_ += static_cast<int64_t>(bytes.size());
  while (!bytes.empty()) {
    std::size_t n = std::min(capacity_ - used_, bytes.size());
    std::memcpy(buffer_.get() + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
    // Writing at once when full leaves room for the next round, so each pass of the loop moves at
    // least one byte.
    if (used_ == capacity_) {
      WriteOut();
      if (!status_.ok()) return;
    }
  }
}

// Appends exactly `width` bytes: a longer text loses its end, a shorter one is filled with blanks.
void RecordWriter::AppendFixedSlowly(std::string_view text, std::size_t width) {
  if (text.size() >= width) {
    Append(text.substr(0, width));
    return;
  }
  Append(text);
  std::string fill(width - text.size(), ' ');
  Append(fill);
}

// Writes the buffer at the handle's current position, without a seek; the handle must not be moved
// between writes.
void RecordWriter::WriteOut() {
  if (used_ == 0 || !status_.ok()) return;
  std::size_t done = 0;
  if (int e = files_.Write(handle_, buffer_.get(), used_, &done))
    status_ = DosFault("write", e);
  else if (done != used_)
    status_ = DosFault("write", dos::kDiskFull);
  // The buffer is emptied after a failure too: its bytes are given up, and the recorded status
  // stops further writes.
  used_ = 0;
}

// Has to be called after the last Append, as the bytes of a partly filled buffer are written here.
// The status returned is the first failure since the writer was made.
DbResult RecordWriter::Flush() {
  WriteOut();
  return status_;
}

namespace {

// Creates `name`, lets `fill` append to it, and closes it; the first
// failure is the result.
template <typename Fill>
DbResult WriteWhole(DosFiles& files, std::string_view name, Fill fill) {
  DosHandle handle = kNoHandle;
  if (int e = files.Create(name, attr::kArchive, &handle)) return DosFault("create", e);
  RecordWriter writer(files, handle, 1 << 16);
  fill(writer);
  // Flushed before the close, while the handle is still valid. The close follows even after a
  // failed write, so the handle is not leaked; its own error counts only if the writing went well.
  DbResult r = writer.Flush();
  int e = files.Close(handle);
  if (r.ok() && e != 0) r = DosFault("close", e);
  return r;
}

}  // namespace

// The trailer goes last, where ReadIndexShape and ReadIndexTrailer look for it: n entries make n +
// 1 records.
DbResult WriteIndexFile(DosFiles& files, std::string_view name,
                        const std::vector<IndexRecord>& entries, const TrailerRecord& trailer) {
  return WriteWhole(files, name, [&](RecordWriter& w) {
    for (const IndexRecord& e : entries) {
      IndexBytes b = EncodeIndexRecord(e);
      w.Append({b.data(), b.size()});
    }
    IndexBytes b = EncodeTrailerRecord(trailer);
    w.Append({b.data(), b.size()});
  });
}

// Writes the keys in the order given. They must come sorted ascending, since SearchKeyRecords
// halves its way through them.
DbResult WriteKeyFile(DosFiles& files, std::string_view name, const std::vector<KeyRecord>& keys) {
  return WriteWhole(files, name, [&](RecordWriter& w) {
    for (const KeyRecord& k : keys) {
      KeyBytes b = EncodeKeyRecord(k);
      w.Append({b.data(), b.size()});
    }
  });
}

// The lines carry no separators: ReadTextLine finds line n at (n - 1) * width, which holds only if
// each line takes up exactly `width` bytes. The width must be positive, as it is cast to an
// unsigned size.
DbResult WriteTextFile(DosFiles& files, std::string_view name,
                       const std::vector<std::string>& lines, int width) {
  return WriteWhole(files, name, [&](RecordWriter& w) {
    for (const std::string& line : lines) w.AppendFixed(line, static_cast<std::size_t>(width));
  });
}

}  // namespace talemo
