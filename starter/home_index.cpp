// The user's own index copy for bookmarks on a read-only database.
#include "starter/home_index.h"

#include <cstdio>

#include "authoring/file_copy.h"
#include "authoring/shelf.h"
#include "database/records.h"
#include "platform/dos_error.h"

namespace talemo {
namespace {

// Two databases of one name in different places get different copies.
std::string PlaceMark(const std::string& host_path) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : host_path) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Whether the copy still belongs to the database: the same number of
// records and the same titles.
bool SameEntries(const std::string& database, const std::string& copy) {
  constexpr std::size_t kSize = index_layout::kRecordSize;
  if (copy.size() != database.size() || database.size() % kSize != 0) return false;
  for (std::size_t at = 0; at + kSize < database.size(); at += kSize) {
    if (database.compare(at, index_layout::kTitleWidth, copy, at, index_layout::kTitleWidth) != 0)
      return false;
  }
  return true;
}

// The database's index with the copy's bookmarks in its entry records.
std::string WithBookmarks(std::string database, const std::string& copy) {
  constexpr std::size_t kSize = index_layout::kRecordSize;
  for (std::size_t at = 0; at + kSize < database.size(); at += kSize) {
    database.replace(at + index_layout::kBookmarkOffset, 2, copy,
                     at + index_layout::kBookmarkOffset, 2);
  }
  return database;
}

}  // namespace

HomeIndex PrepareHomeIndex(Platform& pc, const DatabaseFiles& db, const std::string& work) {
  const std::string index = db.stem + ".NDX";
  if (CanWrite(pc, index)) return {db.stem, {}};
  const std::string lost = "bookmarks of " + index + " are kept only until the viewer ends: ";
  const std::string home = UserDataDirectory(pc);
  if (home.empty()) return {{}, lost + "neither XDG_DATA_HOME nor HOME is set"};
  std::string database, place;
  if (int e = ReadWholeFile(pc.files(), index, &database)) return {{}, lost + DosErrorText(e)};
  if (pc.files().HostPath(index, &place) != dos::kOk) place = index;
  if (int e = MakeDirectories(pc, home)) return {{}, lost + home + ": " + DosErrorText(e)};

  const std::string stem = home + "/" + db.base + "-" + PlaceMark(place);
  // The copy is of the database's size or of no use: more is never read.
  std::string copy;
  bool cut = false;
  const bool matches =
      ReadSmallFile(pc.files(), stem + ".NDX", database.size(), &copy, &cut) == dos::kOk && !cut &&
      SameEntries(database, copy);
  const std::string current = matches ? WithBookmarks(database, copy) : database;
  if (int e = ReplaceWholeFile(pc.files(), stem + ".NDX", current)) {
    return {{}, lost + stem + ".NDX: " + DosErrorText(e)};
  }
  // The viewer writes a bookmark into the working set's index too, which
  // may be a link to the database's own that cannot be written: it gets a
  // file of its own, with the copy's bookmarks.
  const std::string working = work + "/" + db.base + ".NDX";
  (void)pc.files().Delete(working);
  if (int e = WriteWholeFile(pc.files(), working, current)) {
    return {{}, lost + working + ": " + DosErrorText(e)};
  }
  return {stem, {}};
}

}  // namespace talemo
