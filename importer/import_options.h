// TAL_IMP's command line: [--markdown|--man] [--build|--install] [--jobs N]
// INPUT... NAME, --help and --version.
#pragma once

#include <string>
#include <vector>

namespace talemo {

struct ImportOptions {
  enum class Kind { kMarkdown, kMan };
  Kind kind = Kind::kMarkdown;
  std::vector<std::string> inputs;  // as typed
  std::string database;             // as typed; the source is this + ".UPD"
  bool build = false;
  bool install = false;  // --build, then TAL_CRE --install puts it on the user's shelf
  int jobs = 0;          // manual pages rendered at once; 0: one per processor
  bool help = false;
  bool version = false;
};

[[nodiscard]] bool ParseImportOptions(const std::vector<std::string>& args, ImportOptions* options,
                                      std::string* error);

extern const char kImportUsage[];

}  // namespace talemo
