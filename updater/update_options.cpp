// Parsing of TAL_UPD's command line and the file names of a database.
#include "updater/update_options.h"

#include "authoring/database_name.h"
#include "updater/source_backup.h"

namespace talemo {

// Turns the updater's argument words into options and one database name, and derives from that
// name the files a run reads, writes and keeps as backups. Parsing must succeed first, as the
// database name is only set after the last argument. The usage text is fixed except for
// `configuration`, which stands on an indented line of its own.
std::string UpdaterUsage(const std::string& configuration) {
  return "Usage: TAL_UPD NAME [--force] [--charset CP437|UTF-8]\n"
         "Writes the source file NAME.UPD of the database NAME from its index NAME.NDX\n"
         "and its text NAME.DB; a packed database (NAME.DBC) is unpacked first with\n"
         "LHA.EXE and the unpacked text removed again afterwards. Edit NAME.UPD and\n"
         "rebuild the database with TAL_CRE NAME. TALEMO.MSG and TALEMO.CFG are read\n"
         "from the current directory, else from the database's own directory, else\n"
         "from the user's and the installed data directories. Here that is:\n"
         "  " +
         configuration +
         "\n"
         "NAME may also be given as NAME.UPD, NAME.NDX or NAME.DBC. An existing\n"
         "NAME.UPD is replaced only when the new one is complete, and kept as\n"
         "NAME.BAK. A NAME.UPD that holds edits never built (newer than NAME.NDX and\n"
         "not what the database holds) is not replaced without --force; a NAME.BAK\n"
         "that holds such edits itself is never replaced: the copy goes to the first\n"
         "of NAME.BA1 to NAME.BA9 that does not. The source is written in CHARSET\n"
         "(CP437 or UTF-8) with LINE_ENDS (CRLF or LF) from TALEMO.CFG.\n"
         "\n"
         "  --charset NAME  write the source in NAME, CP437 or UTF-8 (overrides CHARSET)\n"
         "  --force         replace a NAME.UPD that holds unbuilt edits (kept as a backup)\n"
         "  --help          show this text\n"
         "  --version       show the version\n"
         "\n"
         "Exit status: 0 written, 1 bad command line or no index or text file,\n"
         "2 not a database (or a damaged index), a read error or unpacking failed,\n"
         "3 the source file could not be written or the old one not kept (an existing\n"
         "one is unchanged), 4 written, but the text file is shorter than the index\n"
         "says, 5 NAME.UPD holds unbuilt edits and --force was not given (nothing is\n"
         "written).";
}

// Options may stand before, between or after the words of the name, since the words are collected
// first and joined after the loop. On false, `options` may already hold values from earlier
// arguments, so use it only after true.
bool ParseUpdateOptions(const std::vector<std::string>& args, UpdateOptions* options,
                        std::string* error) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Negative means a bad value and ends the parse, positive means the argument was --charset and
    // is dealt with, and zero lets the tests below look at it. `i` goes in by address so that the
    // call can step over a value given as the next argument.
    const int charset =
        OptionValue(args, &i, "--charset", "a name (CP437 or UTF-8)", &options->charset, error);
    if (charset < 0) return false;
    if (charset > 0) continue;
    if (a == "--force") {
      options->force = true;
    } else if (a == "--help") {
      options->help = true;
    } else if (a == "--version") {
      options->version = true;
    } else if (a.rfind("--", 0) == 0) {
      *error = "unknown option " + a;
      return false;
    } else {
      // A word with a single dash, such as -force, also lands here and becomes part of the name.
      words.push_back(a);
    }
  }
  options->database = DatabaseNameFrom(words);
  // Help and version need no name, and testing after the loop makes their position irrelevant; an
  // unknown option still fails beside them.
  if (!options->help && !options->version && options->database.dos.empty()) {
    *error = "no database name given";
    return false;
  }
  return true;
}

// The extensions are appended to the name as it stands, so a directory in it carries over to each
// file: DATA\X gives DATA\X.UPD and DATA\X.UP$.
UpdateNames NamesOf(const std::string& database) {
  UpdateNames n;
  n.index = database + ".NDX";
  n.archive = database + ".DBC";
  n.text = database + ".DB";
  n.source = database + ".UPD";
  n.work = database + ".UP$";
  for (const std::string& extension : BackupExtensions()) n.backups.push_back(database + extension);
  n.backup_work = database + ".BA$";
  return n;
}

}  // namespace talemo
