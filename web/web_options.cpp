// Parsing of TAL_WEB's command line.
#include "web/web_options.h"

#include "authoring/database_name.h"

namespace talemo {

// Turns the argument list into a WebOptions in one pass from left to right, with the usage text
// kept beside it. Options take effect as they are met and may stand before, between or after the
// two plain words, which are gathered apart and become the database and the directory only once
// the pass is over. The first mistake ends the parsing with a message in `error`, and what was set
// before it stays set, so the options are meaningful only after a true result.
const char kWebUsage[] =
    "Usage: TAL_WEB [--force] [--numbered-pages] [--theme default|dos] NAME DIR\n"
    "Writes the database NAME (NAME.NDX, NAME.DB or the packed NAME.DBC, and\n"
    "NAME.KEY) as a static web site into the directory DIR, made when missing:\n"
    "index.html with the titles and a title filter, one page per entry named\n"
    "after it, all-entries.html with every entry for printing, talemo.css and\n"
    "talemo.js, the full-text search index (talemo-*.js, loaded by the pages\n"
    "themselves, so the search works from a disk as well as from a server), and\n"
    "the pictures that links name. An entry's page takes the name of its first\n"
    "anchor, else of its title, in lower-case letters, digits and \"-\"\n"
    "(\"Sea map\" gives sea-map.html); when entries share a name, the first in\n"
    "record order keeps it and the later ones get \"-2\", \"-3\", ... (the lowest\n"
    "number that is nobody's own name); index, all-entries and eNNNNN stay free.\n"
    "Links lead to the line of their anchor; a link without an anchor is plain\n"
    "text and listed as a warning. A file already in DIR with other content is\n"
    "replaced only with --force. NAME may also be given as NAME.UPD, NAME.NDX or\n"
    "NAME.DBC. TALEMO.CFG is read from the current directory, else the\n"
    "database's, else ~/.config/talemo or the installed data directory.\n"
    "\n"
    "  --force           replace files of DIR that differ from the new ones\n"
    "  --numbered-pages  also write e00001.html, ... as pages that lead on to\n"
    "                    the named ones (for sites published with those names)\n"
    "  --theme dos       the viewer's colours of TALEMO.CFG instead of the\n"
    "                    default light and dark look\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 written, 1 bad command line or a database that is missing\n"
    "or cannot be read, 2 a file could not be written or was refused.";

namespace {

// "--theme NAME" or "--theme=NAME" at args[i]; i moves past NAME.
bool ParseTheme(const std::vector<std::string>& args, std::size_t& i, WebOptions* options,
                std::string* error) {
  // Checked before the ++i below, which would otherwise step past the last argument.
  if (args[i] == "--theme" && i + 1 == args.size()) {
    *error = "--theme needs default or dos";
    return false;
  }
  // 8 is the length of "--theme=", so "--theme=dos" leaves "dos". An empty name, as in "--theme=",
  // matches neither theme and is refused as unknown. In the two-word form the next argument is
  // taken whatever it looks like, so "--theme --force" is an unknown theme.
  const std::string theme = args[i] == "--theme" ? args[++i] : args[i].substr(8);
  if (theme == "default") {
    options->theme = WebOptions::Theme::kDefault;
  } else if (theme == "dos") {
    options->theme = WebOptions::Theme::kDos;
  } else {
    *error = "unknown theme " + theme + " (default or dos)";
    return false;
  }
  return true;
}

}  // namespace

bool ParseWebOptions(const std::vector<std::string>& args, WebOptions* options,
                     std::string* error) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Tested with its "=", so that "--themes" is not taken for a theme but falls through to the
    // unknown options. When the option is given twice, the last one holds.
    if (a == "--theme" || a.rfind("--theme=", 0) == 0) {
      if (!ParseTheme(args, i, options, error)) return false;
    } else if (a == "--numbered-pages") {
      options->numbered_pages = true;
    } else if (a == "--help") {
      options->help = true;
    } else if (a == "--version") {
      options->version = true;
    } else if (a == "--force") {
      options->force = true;
    } else if (a.rfind("--", 0) == 0) {
      *error = "unknown option " + a;
      return false;
    } else {
      // Only two dashes make an option; a word such as "-x" counts as a name or a directory.
      words.push_back(a);
    }
  }
  // Help and version need no database or directory, so the words are not looked at and both fields
  // stay as they were. An unknown option anywhere on the line has already failed by now, even
  // beside --help.
  if (options->help || options->version) return true;
  if (words.size() != 2) {
    *error = words.size() < 2 ? "a database name and a directory are needed"
                              : "one database name and one directory only";
    return false;
  }
  // The first word is the database and the second the directory; only the database name is
  // converted, while the directory is kept as typed.
  options->database = DatabaseNameFrom({words[0]});
  options->directory = words[1];
  // Two words can still be too little: an argument may be an empty string, or the conversion may
  // yield no DOS name.
  if (options->database.dos.empty() || options->directory.empty()) {
    *error = "a database name and a directory are needed";
    return false;
  }
  return true;
}

}  // namespace talemo
