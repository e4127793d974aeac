// BOOKMARKS=KEEP: the bookmarks of the index a build replaces, carried to
// the new entries of the same title. The old index is read before the
// build replaces it; each new entry whose title equals an old entry's gets
// that entry's Bookmark when it still lies within the new entry's lines.
// Entries of one title are matched in their order: the second new entry of
// a title takes the second old one's bookmark, and each old bookmark goes
// to one new entry at most (so it is told of once when it is dropped). Every other
// entry gets 1, as a build without the setting gives all of them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/records.h"
#include "platform/dos_files.h"

namespace talemo {

// Whether the setting's value asks for it: KEEP in any letter case.
bool KeepBookmarksAsked(std::string_view value);

class KeptBookmarks {
 public:
  // Reads the Title and Bookmark fields of the index file `index_name`. A
  // missing index holds none; one that cannot be read or is no index
  // holds none either, and problem() says why.
  void Read(DosFiles& files, const std::string& index_name);

  // The Bookmark for a new entry (its Title as the pass gives it).
  int16_t BookmarkFor(const IndexRecord& entry);

  // Bookmarks other than 1 given to new entries.
  [[nodiscard]] int carried() const { return carried_; }
  // What could not be carried, one line each, for the report: a bookmark
  // past its entry's new end, or an old title no new entry has.
  [[nodiscard]] std::vector<std::string> Dropped() const;
  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  struct Old {
    int16_t bookmark = 1;
    bool matched = false;
  };
  struct SameTitle {
    std::vector<Old> olds;  // in the old index's order
    std::size_t next = 0;   // the first one no new entry has taken
  };
  std::unordered_map<std::string, SameTitle> by_title_;  // the 78-byte Title field
  std::vector<std::string> order_;                       // titles in the old order
  std::vector<std::string> dropped_;
  int carried_ = 0;
  std::string problem_;
};

}  // namespace talemo
