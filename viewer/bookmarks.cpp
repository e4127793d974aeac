// Setting and following the bookmark of the current entry.
#include "viewer/bookmarks.h"

#include "primitives/disk_tests.h"
#include "viewer/doc_keys.h"
#include "viewer/doc_page.h"
#include "viewer/print_document.h"

namespace talemo {
namespace {

constexpr int kCannotWriteMessage = 27;

enum class Outcome { kWritten, kSkipped, kFailed };

// Writes `bytes` as record `number` of an index file that already holds
// that record. With `required` false, a missing file or one too short for
// the record is skipped.
Outcome WriteRecordInPlace(Viewer& v, const std::string& name, int number, const IndexBytes& bytes,
                           bool required) {
  DosFiles& files = v.pc.files();
  DosHandle handle = kNoHandle;
  if (files.Open(name, OpenMode::kReadWrite, &handle) != 0) {
    return required ? Outcome::kFailed : Outcome::kSkipped;
  }
  const int64_t offset =
      static_cast<int64_t>(number - 1) * static_cast<int64_t>(index_layout::kRecordSize);
  int64_t size = 0;
  Outcome outcome = Outcome::kFailed;
  if (files.Size(handle, &size) != 0) {
    outcome = Outcome::kFailed;
  } else if (number < 1 || size < offset + static_cast<int64_t>(bytes.size())) {
    outcome = required ? Outcome::kFailed : Outcome::kSkipped;
  } else {
    int64_t position = 0;
    std::size_t done = 0;
    if (files.Seek(handle, offset, SeekFrom::kStart, &position) == 0 &&
        files.Write(handle, bytes.data(), bytes.size(), &done) == 0 && done == bytes.size()) {
      outcome = Outcome::kWritten;
    }
  }
  if (files.Close(handle) != 0) outcome = Outcome::kFailed;
  return outcome;
}

}  // namespace

void SetBookmark(Viewer& v) {
  v.record.Bookmark = static_cast<int16_t>(v.PageBottom - 19);
  const IndexBytes bytes = EncodeIndexRecord(v.record);
  std::string failed;
  if (WriteRecordInPlace(v, v.WorkName + ".NDX", v.CurrentEntry, bytes, true) !=
      Outcome::kWritten) {
    failed = v.WorkName + ".NDX";
  }
  if (!v.HomeName.empty() && HostFileExists(v.pc, v.HomeName + ".NDX") != 0) {
    if (WriteRecordInPlace(v, v.HomeName + ".NDX", v.CurrentEntry, bytes, false) ==
        Outcome::kFailed) {
      failed = v.HomeName + ".NDX";
    }
  }
  if (failed.empty()) {
    FoundSignal(v);
    return;
  }
  // A tone alone would leave the user believing the bookmark is kept.
  NotFoundSignal(v);
  std::string shown;
  if (v.pc.files().HostPath(failed, &shown) != 0) shown = failed;
  ShowNotice(v, v.messages[kCannotWriteMessage], shown);
}

void GoToBookmark(Viewer& v) {
  // A bookmark from a damaged or rebuilt index may lie outside the
  // document; it then shows the nearest page that exists.
  ReadPageFrom(v, v.record.Bookmark);
}

}  // namespace talemo
