// Reads of the viewer's open database files by record and line number,
// through the database's record readers; a failed read shows as blanks.
#include "viewer/viewer_files.h"

#include <algorithm>
#include <limits>

#include "database/record_files.h"

namespace talemo {
namespace {

void CloseIfOpen(DosFiles& files, DosHandle& handle) {
  if (handle == kNoHandle) return;
  (void)files.Close(handle);  // nothing is left to do about a failed close
  handle = kNoHandle;
}

IndexRecord BlankRecord() { return {std::string(index_layout::kTitleWidth, ' '), 0, 0, 0, 0}; }

IndexRecord WithSafeFirstLine(IndexRecord record) {
  record.FirstLine = SafeLineNumber(record.FirstLine);
  return record;
}

}  // namespace

void ViewerDatabase::Close(Platform& pc) {
  DosFiles& files = pc.files();
  CloseIfOpen(files, index_file);
  CloseIfOpen(files, key_file);
  CloseIfOpen(files, text_file);
}

int32_t SafeLineNumber(int32_t line) {
  constexpr int32_t kFarthest = std::numeric_limits<int32_t>::max() - 4 * kMaxEntryLines;
  return std::clamp<int32_t>(line, 0, kFarthest);
}

void ReadIndexRecord(Platform& pc, const ViewerDatabase& db, int n, IndexRecord& current) {
  IndexRecord record;
  if (!ReadIndexRecord(pc.files(), db.index_file, n, &record).ok()) {
    record = BlankRecord();
  }
  current = WithSafeFirstLine(std::move(record));
}

std::vector<IndexRecord> ReadIndexRecords(Platform& pc, const ViewerDatabase& db, int first,
                                          int count) {
  constexpr std::size_t kSize = index_layout::kRecordSize;
  std::string bytes(static_cast<std::size_t>(count) * kSize, '\0');
  std::size_t done = 0;
  int64_t position = 0;
  if (first < 1 ||
      pc.files().Seek(db.index_file, int64_t{first - 1} * int64_t{kSize}, SeekFrom::kStart,
                      &position) != 0 ||
      pc.files().Read(db.index_file, bytes.data(), bytes.size(), &done) != 0) {
    done = 0;
  }
  std::vector<IndexRecord> records;
  records.reserve(static_cast<std::size_t>(count));
  IndexBytes one{};
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    if ((k + 1) * kSize > done) {
      records.push_back(BlankRecord());
      continue;
    }
    std::copy_n(bytes.data() + k * kSize, kSize, one.data());
    records.push_back(WithSafeFirstLine(DecodeIndexRecord(one)));
  }
  return records;
}

void ReadTextLine(Platform& pc, const ViewerDatabase& db, int32_t line, std::string& out) {
  // What cannot be read stays blank; the viewer does not check that a
  // document's lines lie inside the text file.
  (void)ReadTextLine(pc.files(), db.text_file, db.W, int64_t{line} + 1, &out);
}

}  // namespace talemo
