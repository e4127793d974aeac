// Carrying bookmarks over a rebuild, by title.
#include "builder/kept_bookmarks.h"

#include "database/record_files.h"
#include "dialog/file_notice.h"
#include "platform/capitals.h"
#include "platform/dos_error.h"

namespace talemo {

namespace {

// Holds the old index's bookmarks by title and hands them out to the new entries. Read must run
// before the old index is replaced, BookmarkFor once for each new entry in order, and Dropped
// after the last of them, since only then is it known which old bookmarks were left over.
std::string Quoted(std::string_view title) { return "\"" + ReportText(TrimFill(title)) + "\""; }

}  // namespace

bool KeepBookmarksAsked(std::string_view value) { return SameInCapitals(value, "KEEP"); }

void KeptBookmarks::Read(DosFiles& files, const std::string& index_name) {
  int attributes = 0;
  if (files.GetAttributes(index_name, &attributes) != 0) return;  // no old index
  DosHandle handle = kNoHandle;
  if (int e = files.Open(index_name, OpenMode::kRead, &handle)) {
    problem_ = "cannot be read (" + std::string(DosErrorText(e)) + ")";
    return;
  }
  IndexShape shape;
  DbResult r = ReadIndexShape(files, handle, &shape);
  for (int32_t k = 1; r.ok() && k <= shape.entries; ++k) {
    IndexRecord record;
    r = ReadIndexRecord(files, handle, k, &record);
    if (!r.ok()) break;
    SameTitle& same = by_title_[record.Title];
    // An empty list means the title is new here, so order_ holds each title once.
    if (same.olds.empty()) order_.push_back(record.Title);
    same.olds.push_back(Old{record.Bookmark, false});
  }
  (void)files.Close(handle);
  // A failure part way discards the records already read, so BookmarkFor then answers 1 for every
  // entry.
  if (!r.ok()) {
    problem_ = "not read: " + r.problem;
    by_title_.clear();
    order_.clear();
  }
}

int16_t KeptBookmarks::BookmarkFor(const IndexRecord& entry) {
  // The keys are whole Title fields, so the new title is brought to the field's width before the
  // lookup.
  auto it = by_title_.find(FixedField(entry.Title, index_layout::kTitleWidth));
  if (it == by_title_.end() || it->second.next >= it->second.olds.size()) return 1;
  Old& old = it->second.olds[it->second.next++];
  // Marked before the range test: a bookmark dropped below is already in dropped_, and Dropped()
  // would otherwise list it a second time.
  old.matched = true;
  if (old.bookmark == 1) return 1;
  // With LineCount 30 a bookmark at 30 is carried and one at 31 is dropped.
  if (old.bookmark < 1 || old.bookmark > entry.LineCount) {
    dropped_.push_back("the bookmark at line " + std::to_string(old.bookmark) + " of " +
                       Quoted(entry.Title) + " is dropped: the entry now has " +
                       std::to_string(entry.LineCount) + " lines");
    return 1;
  }
  ++carried_;
  return old.bookmark;
}

std::vector<std::string> KeptBookmarks::Dropped() const {
  std::vector<std::string> lines = dropped_;
  for (const std::string& title : order_) {
    for (const Old& old : by_title_.at(title).olds) {
      // A bookmark of 1 is what a new entry gets anyway, so nothing is lost and nothing is told.
      if (!old.matched && old.bookmark != 1)
        lines.push_back("the bookmark at line " + std::to_string(old.bookmark) + " of " +
                        Quoted(title) + " is dropped: no entry has that title now");
    }
  }
  return lines;
}

}  // namespace talemo
