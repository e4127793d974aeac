// The builder's command line: the database name (every word that is not an
// option, joined by single blanks as a DOS command tail), and the options
// --description TEXT, --charset NAME, --check, --strict, --install, --help
// and --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "authoring/database_name.h"

namespace talemo {

struct BuildOptions {
  DatabaseName database;                   // NAME, or one of its files
  std::optional<std::string> description;  // for scripted runs
  std::optional<std::string> charset;      // overrides CHARSET; checked later
  bool check = false;                      // read the source, report, write nothing
  bool strict = false;                     // a warning fails the build
  bool install = false;                    // the built database goes onto the user's shelf
  bool help = false;
  bool version = false;
};

// The options, or the message that says what is wrong with them.
[[nodiscard]] bool ParseBuildOptions(const std::vector<std::string>& args, BuildOptions* options,
                                     std::string* error);

// The usage text; `configuration` says which TALEMO.CFG a build started
// here without a directory in its name would read.
std::string BuilderUsage(const std::string& configuration);

}  // namespace talemo
