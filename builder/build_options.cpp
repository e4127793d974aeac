// Parsing of TAL_CRE's command line.
#include "builder/build_options.h"

#include "database/database_name.h"

namespace talemo {

const char kBuilderUsage[] =
    "Usage: TAL_CRE [--description TEXT] NAME\n"
    "Builds the database NAME from its source file NAME.UPD: the index NAME.NDX,\n"
    "the text NAME.DB and the sorted keys NAME.KEY; with COMPRESSION=ON in\n"
    "TALEMO.CFG the text is packed into NAME.DBC by LHA.EXE. Every bookmark is\n"
    "reset to 1, unless BOOKMARKS=KEEP in TALEMO.CFG carries the old ones to the\n"
    "entries of the same title. TALEMO.MSG and TALEMO.CFG are read from the\n"
    "current directory.\n"
    "\n"
    "  --description TEXT  the database's description (at most 32 characters),\n"
    "                      used when not run from a terminal\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 built, 1 bad command line or no source file, 2 the build\n"
    "failed, 3 built but not packed.";

bool ParseBuildOptions(const std::vector<std::string>& args, BuildOptions* options,
                       std::string* error) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      words.push_back(a);
      continue;
    }
    if (a == "--help") {
      options->help = true;
    } else if (a == "--version") {
      options->version = true;
    } else if (a == "--description") {
      if (i + 1 >= args.size()) {
        *error = "--description needs a text";
        return false;
      }
      options->description = args[++i];
    } else if (a.rfind("--description=", 0) == 0) {
      options->description = a.substr(14);
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  options->database = DatabaseNameOf(words);
  return true;
}

}  // namespace talemo
