// TAL_WEB's command line: the database name and the site's directory,
// --force, --numbered-pages, --theme, --help and --version.
#pragma once

#include <string>
#include <vector>

#include "authoring/database_name.h"

namespace talemo {

struct WebOptions {
  DatabaseName database;  // NAME, or one of its files
  std::string directory;  // as given
  bool force = false;
  // Small pages under the names of old (eNNNNN.html) that send a reader on
  // to each entry's page, for sites published before pages had names.
  bool numbered_pages = false;
  // The look of the pages: kDefault reads like a manual, light or dark;
  // kDos keeps the viewer's colours of TALEMO.CFG.
  enum class Theme { kDefault, kDos };
  Theme theme = Theme::kDefault;
  bool help = false;
  bool version = false;
};

[[nodiscard]] bool ParseWebOptions(const std::vector<std::string>& args, WebOptions* options,
                                   std::string* error);

extern const char kWebUsage[];

}  // namespace talemo
