// Parsing of TAL_CRE's command line.
#include "builder/build_options.h"

#include "authoring/database_name.h"

namespace talemo {

// Turns the builder's arguments into a BuildOptions and supplies the help text. ParseBuildOptions
// goes through the arguments once, setting aside those that do not begin with "--", and stops at
// the first fault. Only after that pass does it test the options against each other and make the
// database name from the words set aside. The help text is one literal wrapped by hand, with
// `configuration` put in after "Here that is:".
std::string BuilderUsage(const std::string& configuration) {
  return "Usage: TAL_CRE [--description TEXT] [--charset NAME] [--check] [--strict]\n"
         "               [--install] NAME\n"
         "Builds the database NAME from its source file NAME.UPD: the index NAME.NDX,\n"
         "the text NAME.DB and the sorted keys NAME.KEY; with COMPRESSION=ON in\n"
         "TALEMO.CFG the text is packed into NAME.DBC by LHA.EXE. Every bookmark is\n"
         "reset to 1, unless BOOKMARKS=KEEP in TALEMO.CFG carries the old ones to the\n"
         "entries of the same title. NAME may also be given as NAME.UPD, NAME.NDX or\n"
         "NAME.DBC. TALEMO.MSG and TALEMO.CFG are read from the\n"
         "current directory, else from the database's own directory, else from the\n"
         "user's and the installed data directories.\n"
         "Here that is: " +
         configuration +
         "\n"
         "\n"
         "  --description TEXT  the database's description (at most 32 characters),\n"
         "                      used when not run from a terminal\n"
         "  --charset NAME      the source's character set, CP437 or UTF-8\n"
         "                      (overrides CHARSET in TALEMO.CFG)\n"
         "  --check             check the source and write nothing: anchors that\n"
         "                      give no key, dead links, equal keys, unbalanced\n"
         "                      anchor or link characters, empty titles\n"
         "  --strict            any warning fails the build; no database is written\n"
         "  --install           then copy the built database onto the user's shelf\n"
         "                      ($XDG_DATA_HOME/talemo/shelf, else\n"
         "                      ~/.local/share/talemo/shelf), where TALEMO finds it by\n"
         "                      its name; a database of that name there is replaced\n"
         "                      whole, or kept as it was when the copy fails\n"
         "  --help              show this text\n"
         "  --version           show the version\n"
         "\n"
         "Warnings go to standard error as NAME.UPD:LINE: warning: ..., then a line\n"
         "with the counts; on a terminal the counts are shown at the end and the\n"
         "warnings written to NAME.LOG beside the source.\n"
         "\n"
         "Exit status: 0 built (warnings or not), 1 bad command line, no source file,\n"
         "no message file or a line of TALEMO.CFG that cannot be understood, 2 the\n"
         "build failed (with --strict: there were warnings), 3 built but not packed,\n"
         "4 built but not installed; with --check: 0 no warnings, 1 warnings (or a\n"
         "bad command line, message file or TALEMO.CFG line), 2 the source is missing\n"
         "or cannot be read.";
}

// Fields are set as their options are met and nothing is reset, so `options` should come in fresh,
// and after a false return it may be partly filled.
bool ParseBuildOptions(const std::vector<std::string>& args, BuildOptions* options,
                       std::string* error) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // With position 0, rfind can match only at the start, so this is a prefix test. An argument
    // with a single dash, such as -x, counts as a word of the database name.
    if (a.rfind("--", 0) != 0) {
      words.push_back(a);
      continue;
    }
    // The index goes in by address because the value may be an argument of its own, which this
    // loop must then not read again. Below zero means a fault, zero some other option, above zero
    // an option dealt with.
    const int description =
        OptionValue(args, &i, "--description", "a text", &options->description, error);
    // Asked only when the first call returned 0: after a match `i` may have moved on, and after a
    // fault a second call could disturb the message.
    const int charset = description != 0
                            ? 0
                            : OptionValue(args, &i, "--charset", "a name (CP437 or UTF-8)",
                                          &options->charset, error);
    if (description < 0 || charset < 0) return false;
    if (description > 0 || charset > 0) continue;
    if (a == "--help") {
      options->help = true;
    } else if (a == "--version") {
      options->version = true;
    } else if (a == "--check") {
      options->check = true;
    } else if (a == "--strict") {
      options->strict = true;
    } else if (a == "--install") {
      options->install = true;
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  // Tested after the loop, so the order of the two options does not matter. The pair is refused
  // even beside --help.
  if (options->install && options->check) {
    *error = "--install puts a built database on the shelf; --check builds none";
    return false;
  }
  // MY --strict BOOK arrives here as the words MY and BOOK. An empty list is passed on too, not
  // refused here.
  options->database = DatabaseNameFrom(words);
  return true;
}

}  // namespace talemo
