// Setting and following the bookmark of the current entry.
#include "viewer/bookmarks.h"

#include <algorithm>

#include "primitives/disk_tests.h"
#include "viewer/doc_page.h"
#include "viewer/help.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

// A notice of its own, as no message of TAL_OVL.MSG says it: the index was
// rebuilt while the viewer had it open, so the bookmark's entry may be
// another one now. Reopening the database reads the new index.
constexpr const char* kDatabaseChanged = "Database changed - bookmark not set; open it again";

enum class Outcome { kWritten, kSkipped, kFailed, kChanged };

// Writes the Bookmark field of record `number` of an index file that holds
// that record, and nothing else of it: only once the record on disk is
// still `record` but for its bookmark (a rebuild while the viewer is open
// puts other entries there, whose fields an old record would overwrite).
// With `required` false, a missing file or one too short for the record is
// skipped.
Outcome WriteBookmarkInPlace(Platform& pc, const std::string& name, int number,
                             const IndexRecord& record, bool required) {
  DosFiles& files = pc.files();
  DosHandle handle = kNoHandle;
  if (files.Open(name, OpenMode::kReadWrite, &handle) != 0) {
    return required ? Outcome::kFailed : Outcome::kSkipped;
  }
  constexpr std::size_t kField = index_layout::kBookmarkOffset;
  const int64_t offset =
      static_cast<int64_t>(number - 1) * static_cast<int64_t>(index_layout::kRecordSize);
  const IndexBytes wanted = EncodeIndexRecord(record);
  IndexBytes found{};
  int64_t size = 0, position = 0;
  std::size_t done = 0;
  Outcome outcome = Outcome::kFailed;
  const bool sized = files.Size(handle, &size) == 0;
  if (sized && (number < 1 || size < offset + static_cast<int64_t>(found.size()))) {
    outcome = required ? Outcome::kFailed : Outcome::kSkipped;
  } else if (!sized || files.Seek(handle, offset, SeekFrom::kStart, &position) != 0 ||
             files.Read(handle, found.data(), found.size(), &done) != 0 || done != found.size()) {
    outcome = Outcome::kFailed;
  } else if (!std::equal(found.begin(), found.begin() + kField, wanted.begin()) ||
             !std::equal(found.begin() + kField + 2, found.end(), wanted.begin() + kField + 2)) {
    outcome = Outcome::kChanged;
  } else if (files.Seek(handle, offset + static_cast<int64_t>(kField), SeekFrom::kStart,
                        &position) == 0 &&
             files.Write(handle, wanted.data() + kField, 2, &done) == 0 && done == 2) {
    outcome = Outcome::kWritten;
  }
  if (files.Close(handle) != 0 && outcome == Outcome::kWritten) outcome = Outcome::kFailed;
  return outcome;
}

}  // namespace

void SetBookmark(Platform& pc, const RunSettings& run, WindowStack& windows, ListState& list,
                 const DocumentState& doc) {
  IndexRecord marked = list.record;
  marked.Bookmark = static_cast<int16_t>(doc.PageBottom - 19);
  std::string failed;
  bool changed = false;
  auto write = [&](const std::string& name, bool required) {
    const Outcome outcome = WriteBookmarkInPlace(pc, name, list.CurrentEntry, marked, required);
    if (outcome == Outcome::kFailed) failed = name;
    if (outcome == Outcome::kChanged) {
      failed = name;
      changed = true;
    }
  };
  write(run.WorkName + ".NDX", true);
  if (!run.HomeName.empty() && HostFileExists(pc, run.HomeName + ".NDX") != 0)
    write(run.HomeName + ".NDX", false);
  // The run keeps the bookmark even where it could not be written, but not
  // for an entry that may be another one now.
  if (!changed) list.record = marked;
  if (failed.empty()) {
    FoundSignal(pc, run.params);
    return;
  }
  // A tone alone would leave the user believing the bookmark is kept.
  NotFoundSignal(pc, run.params);
  std::string shown;
  if (pc.files().HostPath(failed, &shown) != 0) shown = failed;
  if (changed) {
    ShowNotice(pc, run, windows, kDatabaseChanged, shown);
  } else {
    ShowNotice(pc, run, windows, run.messages[msg::kCannotWrite], shown);
  }
}

void GoToBookmark(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                  NestedLevels& nested, Searches& search) {
  // A bookmark from a damaged or rebuilt index may lie outside the
  // document; it then shows the nearest page that exists.
  ReadPageFrom(pc, run, windows, db, list, doc, nested, search, list.record.Bookmark);
}

}  // namespace talemo
