// Parsing of TAL_WEB's command line.
#include "web/web_options.h"

#include "authoring/database_name.h"

namespace talemo {

const char kWebUsage[] =
    "Usage: TAL_WEB [--force] NAME DIR\n"
    "Writes the database NAME (NAME.NDX, NAME.DB or the packed NAME.DBC, and\n"
    "NAME.KEY) as a static web site into the directory DIR, made when missing:\n"
    "index.html with the titles and a title filter, one page per entry\n"
    "(e00001.html, ...), talemo.css with the colours of TALEMO.CFG, and the\n"
    "pictures that links name. Links lead to the line of their anchor; a link\n"
    "without an anchor is plain text and listed as a warning. A file already in\n"
    "DIR with other content is replaced only with --force. NAME may also be\n"
    "given as NAME.UPD, NAME.NDX or NAME.DBC. TALEMO.CFG is read\n"
    "from the current directory, else the database's, else ~/.config/talemo or\n"
    "the installed data directory.\n"
    "\n"
    "  --force    replace files of DIR that differ from the new ones\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 written, 1 bad command line or a database that is missing\n"
    "or cannot be read, 2 a file could not be written or was refused.";

bool ParseWebOptions(const std::vector<std::string>& args, WebOptions* options,
                     std::string* error) {
  std::vector<std::string> words;
  for (const std::string& a : args) {
    if (a == "--help") {
      options->help = true;
    } else if (a == "--version") {
      options->version = true;
    } else if (a == "--force") {
      options->force = true;
    } else if (a.rfind("--", 0) == 0) {
      *error = "unknown option " + a;
      return false;
    } else {
      words.push_back(a);
    }
  }
  if (options->help || options->version) return true;
  if (words.size() != 2) {
    *error = words.size() < 2 ? "a database name and a directory are needed"
                              : "one database name and one directory only";
    return false;
  }
  options->database = DatabaseNameFrom({words[0]});
  options->directory = words[1];
  if (options->database.dos.empty() || options->directory.empty()) {
    *error = "a database name and a directory are needed";
    return false;
  }
  return true;
}

}  // namespace talemo
