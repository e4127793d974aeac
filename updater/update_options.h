// The updater's command line: the database name (the words that are not
// options, joined by single blanks as a DOS command tail), --charset NAME,
// --force, --help and --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "authoring/database_name.h"

namespace talemo {

struct UpdateOptions {
  DatabaseName database;               // NAME, or one of its files
  std::optional<std::string> charset;  // overrides CHARSET; checked later
  bool force = false;                  // replace a source that holds unbuilt edits
  bool help = false;
  bool version = false;
};

[[nodiscard]] bool ParseUpdateOptions(const std::vector<std::string>& args, UpdateOptions* options,
                                      std::string* error);

// The usage text; `configuration` says which TALEMO.CFG a run started
// here without a directory in the database name would read.
std::string UpdaterUsage(const std::string& configuration);

// The files of one database, each the database name and its extension.
struct UpdateNames {
  std::string index, archive, text, source;
  std::string work;                  // the new source file while it is written, next to it
  std::vector<std::string> backups;  // where the old source file is kept, in that order
  std::string backup_work;           // the backup while it is copied
};
UpdateNames NamesOf(const std::string& database);

}  // namespace talemo
