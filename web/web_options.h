// TAL_WEB's command line: the database name and the site's directory,
// --force, --help and --version.
#pragma once

#include <string>
#include <vector>

#include "authoring/database_name.h"

namespace talemo {

struct WebOptions {
  DatabaseName database;  // NAME, or one of its files
  std::string directory;  // as given
  bool force = false;
  bool help = false;
  bool version = false;
};

[[nodiscard]] bool ParseWebOptions(const std::vector<std::string>& args, WebOptions* options,
                                   std::string* error);

extern const char kWebUsage[];

}  // namespace talemo
