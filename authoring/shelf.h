// The shelf: the databases that TALEMO finds without a path. They are the
// NAME.NDX files (with NAME.DB or NAME.DBC) of the directories that
// TALEMO_PATH lists, colon-separated as MANPATH, by default the user's
// shelf ($XDG_DATA_HOME/talemo/shelf, else ~/.local/share/talemo/shelf)
// and then the installed share/talemo/shelf. A database name is compared
// in capitals; the first directory that holds a name hides that name in
// the directories after it. The builder puts databases on the user's shelf
// with InstallOnShelf; the starter reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace talemo {

struct ShelfDatabase {
  std::string name;       // as its index file spells it, without ".NDX"
  std::string directory;  // the shelf directory that holds it
  std::string stem;       // directory/name: the database name to open it by
  std::string description;
  int32_t entries = 0;
  int width = 0;  // W, the text file's line width
  bool packed = false;
  bool has_keys = false;
  int64_t bytes = 0;      // the index, text (or archive) and key files together
  std::string hidden_by;  // the stem of an earlier database of the same name
};

// The user's data directory, $XDG_DATA_HOME/talemo, else
// $HOME/.local/share/talemo; empty when neither is set.
std::string UserDataDirectory(Platform& pc);

// The directory of the user's shelf; empty when neither XDG_DATA_HOME nor
// HOME says where it is.
std::string UserShelfDirectory(Platform& pc);

// The shelf's directories in order, each once.
std::vector<std::string> ShelfDirectories(Platform& pc);

// Every database of the shelf, in the order of the directories and, within
// one, of the names in capitals; hidden ones too, marked. A file that
// looks like a part of a database and cannot be one (an index that is no
// index, an index without its text file, a file that is a link out of its
// directory) is left out with one line on standard error naming it; a
// directory that does not exist is no fault.
std::vector<ShelfDatabase> ReadShelf(Platform& pc);

// The databases of ReadShelf that no earlier one hides.
std::vector<ShelfDatabase> VisibleShelf(Platform& pc);

// The visible database of the shelf called `name` (in capitals), if any.
std::optional<ShelfDatabase> FindOnShelf(Platform& pc, std::string_view name);

// Copies the built database `stem` (a DOS name: NAME.NDX, NAME.DB or
// NAME.DBC, and NAME.KEY and NAME.CHR when they exist) onto the user's
// shelf, made when missing. The copies are made under temporary names in
// the shelf directory; then the old database's index goes, the other files
// take their places and the new index comes last, so a reader of the shelf
// sees the old database or the new one, never a mixture. A failure leaves
// the old database as it was; a database cut short by a crash is not on
// the shelf and its old files stay in the leftover ".install-" directory,
// which the next install removes (this user's, from before that run) and
// names in a report.
// `installed` receives the new index's path.
[[nodiscard]] bool InstallOnShelf(Platform& pc, const std::string& stem, std::string* installed,
                                  std::string* message);

}  // namespace talemo
