// TAL_WEB's command line: the database name and the site's directory,
// --force, --help and --version.
#pragma once

#include <string>
#include <vector>

namespace talemo {

struct WebOptions {
  std::string database;   // leading blanks removed, a to z in capitals
  std::string directory;  // as given
  bool force = false;
  bool help = false;
  bool version = false;
};

[[nodiscard]] bool ParseWebOptions(const std::vector<std::string>& args, WebOptions* options,
                                   std::string* error);

extern const char kWebUsage[];

}  // namespace talemo
