// The starter: finds the database, prepares the viewer's working set and
// start-up file in a private directory, runs TAL_OVL on it and removes the
// directory again, however the viewer ended.
#include "starter/starter.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "authoring/database_name.h"
#include "authoring/shelf.h"
#include "database/database_opening.h"
#include "database/record_files.h"
#include "database/records.h"
#include "dialog/config_file.h"
#include "dialog/data_files.h"
#include "dialog/window.h"
#include "platform/capitals.h"
#include "platform/dos_error.h"
#include "primitives/disk_tests.h"
#include "starter/cache_size.h"
#include "starter/home_index.h"
#include "starter/shelf_find.h"
#include "starter/startup_file.h"
#include "starter/titles.h"
#include "starter/working_set.h"

namespace talemo {

namespace {

constexpr const char* kVersion = "TALEMO (Talemo) 1.0.0";
constexpr const char* kUsage =
    "Usage: TALEMO [NAME [TOPIC]]\n"
    "       TALEMO TOPIC | NAME:TOPIC | NAME:ENTRY[:LINE]\n"
    "       TALEMO --titles [NAME] | --shelf | -k WORDS | -K [--count] TEXT\n"
    "Opens the database NAME (the files NAME.NDX, NAME.KEY and NAME.DB, or the\n"
    "packed NAME.DBC; NAME.UPD, NAME.NDX or NAME.DBC name it too) in the viewer\n"
    "TAL_OVL. Without NAME, the Talemo user guide (database TALEMO) is opened\n"
    "from the current directory, the shelf or the data directory. With TOPIC,\n"
    "the entry whose title is TOPIC (or starts with it, or holds the anchor\n"
    "TOPIC) opens at once, as `man TOPIC` does.\n"
    "NAME is looked for as a path first, then on the shelf: the databases of the\n"
    "directories of TALEMO_PATH (colon-separated; by default\n"
    "$XDG_DATA_HOME/talemo/shelf, else ~/.local/share/talemo/shelf, then the\n"
    "installed share/talemo/shelf). `TAL_CRE --install NAME` puts one there.\n"
    "A lone TOPIC that names no database is looked up in every database of the\n"
    "shelf: one match opens, several are offered in a window to choose from.\n"
    "NAME:TOPIC looks in NAME only; NAME:ENTRY:LINE (as -k and -K print it)\n"
    "opens entry ENTRY with its line LINE at the top.\n"
    "Colours and options come from TALEMO.CFG (the current directory, then the\n"
    "database's own, then ~/.config/talemo, then the installed data directory).\n"
    "\n"
    "  --titles   print the titles, one a line, entry numbers first, and end\n"
    "  --shelf    list the shelf: name, description, entries, size, packed or\n"
    "             not, directory\n"
    "  -k WORDS   print the entries of the shelf whose titles hold every word,\n"
    "             NAME:ENTRY: title, best matches first; status 1 when none\n"
    "  -K TEXT    print every line of the shelf's documents that holds TEXT (as\n"
    "             the viewer's full-text search finds it), NAME:ENTRY:LINE: line\n"
    "  --count    with -K: one line an entry with its number of hits instead\n"
    "  --fit      for this run, the viewer's screen is the terminal's size\n"
    "             (as SCREEN=FIT in TALEMO.CFG sets it for every run)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: the viewer's, 0 when it ends as usual; 1 a bad command line,\n"
    "a database that cannot be found or prepared, a viewer that failed, or\n"
    "nothing found by -k, -K or a lone TOPIC.";

// The host path of a DOS name, as the viewer's command tail carries it:
// with backslashes, since "/" separates the tail's fields.
std::string TailName(Platform& pc, const std::string& dos_name) {
  std::string path;
  if (pc.files().HostPath(dos_name, &path) != dos::kOk) path = dos_name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

struct Database {
  std::string description;
  int entries = 0;
};

bool ReadDatabaseInfo(Platform& pc, const std::string& index_name, Database* db,
                      std::string* message) {
  DosFiles& files = pc.files();
  DosHandle h = kNoHandle;
  // An index whose last record is no trailer is refused as the updater
  // refuses it, rather than shown with its lines shifted.
  IndexTrailer trailer;
  const IndexOpening opening = OpenIndexFile(files, index_name, IndexCheck::kTrailer, &h, &trailer);
  if (opening.open_error != 0) {
    *message = index_name + ": " + DosErrorText(opening.open_error);
    return false;
  }
  if (!opening.ok()) {
    *message = index_name + ": " + opening.shape.problem;
    return false;
  }
  (void)files.Close(h);
  db->description = std::string(TrimFill(trailer.trailer.Description));
  db->entries = static_cast<int>(std::min<int64_t>(trailer.entries, kMaxEntries));
  return true;
}

std::string DirectoryOf(const std::string& stem) {
  std::string dir = DatabaseDirectory(stem);
  return dir.empty() ? "." : dir;
}

// The default database: the guide in the current directory, else in the
// data directories.
std::string DefaultStem(Platform& pc) {
  std::string found = FindDataFile(pc, "TALEMO.NDX");
  return found.substr(0, found.size() - 4);
}

int Fail(Platform& pc, const std::string& message) {
  pc.Report("TALEMO: " + ShownPath(message));
  return 1;
}

// A failure that names the database's files: by the path the user gave.
int FailNaming(Platform& pc, const std::string& stem, const std::string& message) {
  pc.Report("TALEMO: " + ShownProblem(pc.files(), DatabaseName{stem, stem}, message));
  return 1;
}

// What the command line asks for.
struct Request {
  std::string stem;
  std::string topic;
  std::vector<std::string> words;  // -k's words, -K's text
  bool titles = false;
  bool shelf = false;
  bool find_titles = false;  // -k
  bool find_text = false;    // -K
  bool count = false;        // -K --count
  bool named = false;        // a database name was given
  bool fit = false;          // --fit
};

// Reads the command line into *request. A status means the starter ends
// with it at once (after --help, --version or a wrong argument).
// Takes the option `a` that only sets something in *request; false for
// any other word.
bool TakeFlag(const std::string& a, Request* request) {
  if (request->find_titles || request->find_text) {
    // The rest are the words to look for (and -K's --count).
    if (a == "--count" && request->find_text) {
      request->count = true;
    } else {
      request->words.push_back(a);
    }
    return true;
  }
  if (a == "--titles") {
    request->titles = true;
  } else if (a == "--shelf") {
    request->shelf = true;
  } else if (a == "--fit") {
    request->fit = true;
  } else if (a == "--count") {
    request->count = true;
  } else if ((a == "-k" || a == "-K") && request->stem.empty()) {
    (a == "-k" ? request->find_titles : request->find_text) = true;
  } else {
    return false;
  }
  return true;
}

// The options that do not go together; a status when the request is wrong.
std::optional<int> CheckRequest(Platform& pc, const Request& request) {
  if (request.count && !request.find_text) {
    return Fail(pc, "--count goes with -K (see TALEMO --help)");
  }
  if ((request.find_titles || request.find_text) && request.words.empty()) {
    return Fail(pc, std::string(request.find_titles ? "-k" : "-K") +
                        " needs something to look for (see TALEMO --help)");
  }
  if (request.shelf && (!request.stem.empty() || request.titles)) {
    return Fail(pc, "--shelf takes nothing else (see TALEMO --help)");
  }
  if (request.titles && !request.topic.empty()) {
    return Fail(pc, "--titles takes a database name only (see TALEMO --help)");
  }
  return std::nullopt;
}

std::optional<int> ReadArguments(Platform& pc, const std::vector<std::string>& args,
                                 Request* request) {
  for (const std::string& a : args) {
    if (TakeFlag(a, request)) continue;
    if (a == "--help") {
      pc.Report(kUsage);
      return 0;
    }
    if (a == "--version") {
      pc.Report(kVersion);
      return 0;
    }
    if (a.rfind("--", 0) == 0) return Fail(pc, "unknown option " + a + " (see TALEMO --help)");
    if (request->stem.empty()) {
      // Named bare or by one of its files; the letter case stays as typed.
      request->stem = DatabaseNameFrom({a}).typed;
    } else {
      // A topic of several words comes as several arguments.
      request->topic += (request->topic.empty() ? "" : " ") + a;
    }
  }
  if (std::optional<int> status = CheckRequest(pc, *request)) return status;
  request->named = !request->stem.empty();
  if (request->stem.empty()) request->stem = DefaultStem(pc);
  return std::nullopt;
}

// How the viewer is to start on a database: at a topic, at an entry's
// line, or with a window of places to choose one from.
struct Opening {
  std::string topic;  // as typed (UTF-8)
  int entry = 0;      // 0: none
  int line = 0;
  std::vector<std::string> pick_rows;  // in the PC's characters
  std::string pick_title;
  bool fit_screen = false;  // --fit
};

// The name of the file in the work directory through which the viewer
// hands back the row chosen in its pick window.
constexpr const char* kPickRows = "/PICK.LST";
constexpr const char* kPickAnswer = "/PICK.ANS";

// NAME:ENTRY:LINE past the database's entries, or past the entry's lines:
// the viewer then opens the list, or the entry's last page, so the user is
// told what was not there.
void WarnEntryNotThere(Platform& pc, const DatabaseFiles& db, const Database& info,
                       const Opening& opening) {
  if (opening.entry < 1) return;
  const std::string name = ShownPath(db.base);
  if (opening.entry > info.entries) {
    pc.Report("TALEMO: warning: " + name + " has " + std::to_string(info.entries) +
              (info.entries == 1 ? " entry" : " entries") + ", none numbered " +
              std::to_string(opening.entry) + "; the list opens instead");
    return;
  }
  DosHandle h = kNoHandle;
  IndexRecord record;
  if (pc.files().Open(db.stem + ".NDX", OpenMode::kRead, &h) != dos::kOk) return;
  const bool read = ReadIndexRecord(pc.files(), h, opening.entry, &record).ok();
  (void)pc.files().Close(h);
  if (!read || opening.line <= record.LineCount) return;
  pc.Report("TALEMO: warning: entry " + std::to_string(opening.entry) + " of " + name + " has " +
            std::to_string(record.LineCount) + (record.LineCount == 1 ? " line" : " lines") +
            ", none numbered " + std::to_string(opening.line) + "; its last page opens instead");
}

// A topic that names no entry of the database opens the list, which the
// viewer signals only with its not-found tone: said here as an entry that
// is not there is, by the viewer's own topic rule.
void WarnTopicNotThere(Platform& pc, const DatabaseFiles& db, const Database& info,
                       const Opening& opening) {
  if (TrimFill(opening.topic).empty() || !opening.pick_rows.empty()) return;
  ShelfDatabase one;
  one.stem = db.stem;
  one.entries = info.entries;
  one.has_keys = db.has_keys;
  if (!TopicOnShelf(pc, {one}, TopicInPcCharacters(opening.topic)).empty()) return;
  pc.Report("TALEMO: warning: " + ShownPath(db.base) + " has no entry for " + opening.topic +
            " (no title starts with it, no anchor is named so); the list opens instead");
}

// Fills the work directory with the working set and the start-up file and
// runs the viewer there; the viewer's status, or 1 when it could not run.
// With pick rows, *picked receives the row chosen (0 for none).
int ViewInWorkDirectory(Platform& pc, const Opening& opening, const DatabaseFiles& db,
                        const Database& info, const ConfigSettings& settings,
                        const std::string& work, int* picked) {
  std::string message;
  const std::string title = Capitals(db.base);
  if (!MakeWorkingSet(pc, db, work, CacheSetting(settings), &message)) return Fail(pc, message);
  StartupParams values = MakeStartupParams(settings, info.description, title, info.entries);
  values.topic = TopicInPcCharacters(opening.topic);
  values.entry = opening.entry;
  values.line = opening.line;
  WarnEntryNotThere(pc, db, info, opening);
  WarnTopicNotThere(pc, db, info, opening);
  if (!opening.pick_rows.empty()) {
    std::string rows;
    for (const std::string& row : opening.pick_rows) rows += row + "\r\n";
    if (int e = WriteWholeFile(pc.files(), work + kPickRows, rows)) {
      return Fail(pc, work + kPickRows + ": " + DosErrorText(e));
    }
    values.pick_title = opening.pick_title;
  }
  values.settings.SCREEN_FIT = values.settings.SCREEN_FIT || opening.fit_screen;
  // The viewer runs in the database's directory; a file the user names
  // there (an export) belongs where the user started us.
  if (pc.files().HostPath(".", &values.start_directory) != dos::kOk) values.start_directory.clear();
  // So does a printer file named by a relative path.
  if (auto printer = pc.environment().Get("TALEMO_PRINTER");
      printer && !printer->empty() && (*printer)[0] != '|' && (*printer)[0] != '/' &&
      !values.start_directory.empty()) {
    pc.environment().Set("TALEMO_PRINTER", values.start_directory + "/" + *printer);
  }
  const HomeIndex home = PrepareHomeIndex(pc, db, work);
  if (!home.warning.empty()) pc.Report("TALEMO: warning: " + home.warning);
  if (int e = WriteWholeFile(pc.files(), work + "/TALEMO.TMP", FormatStartupFile(values))) {
    return Fail(pc, work + "/TALEMO.TMP: " + DosErrorText(e));
  }
  std::string work_dos = TailName(pc, work);
  // The command tail is one argument: blanks, quotes, "<" and ">" in
  // the names stay what they are.
  std::string tail = work_dos + "\\" + db.base + "/" + "/" + work_dos + "\\/" + title + "/" +
                     (home.stem.empty() ? std::string() : TailName(pc, home.stem));
  // A signal that came while the files were written ends the run before
  // the viewer takes the terminal.
  if (Interrupted(pc, &message)) return Fail(pc, message);
  int exit_code = 0;
  // The viewer runs where the database lies, so that the batch files and
  // pictures its links name are found next to it.
  ProgramRun how;
  how.directory = DirectoryOf(db.stem);
  int run = pc.shell().Execute("TAL_OVL", {tail}, how, &exit_code);
  if (run != dos::kOk) {
    return Fail(pc, run == dos::kFileNotFound
                        ? std::string("TAL_OVL not found")
                        : std::string("cannot run TAL_OVL: ") + DosErrorText(run));
  }
  if (picked != nullptr) {
    std::string answer;
    *picked = 0;
    if (ReadWholeFile(pc.files(), work + kPickAnswer, &answer) == dos::kOk) {
      *picked = std::atoi(answer.c_str());
    }
  }
  return exit_code;
}

constexpr std::string_view kWorkPrefix = "talemo-";

// Removes the work directories of starters that a SIGKILL or a power cut
// ended (no signal handler runs then): this user's, older than this run and
// held by no program, as a live starter and its viewer hold theirs.
void RemoveKilledWorkDirectories(Platform& pc) {
  const std::string temporary = TemporaryDirectory(pc.environment());
  (void)RemoveLeftovers(
      pc.files(), temporary,
      [&pc, &temporary](std::string_view entry) {
        return IsTemporaryName(entry, kWorkPrefix) &&
               !pc.files().IsDirectoryHeld(temporary + "/" + std::string(entry));
      },
      FileFacts::Kind::kDirectory);
}

// Opens the database `db` as `opening` says, in a work directory of its own.
int OpenDatabase(Platform& pc, const DatabaseFiles& db, const Opening& opening,
                 int* picked = nullptr) {
  Database info;
  std::string message;
  if (!ReadDatabaseInfo(pc, db.stem + ".NDX", &info, &message)) {
    return FailNaming(pc, db.stem, message);
  }

  ConfigSettings settings = DefaultSettings();
  CellBuffer cells{};
  ReadConfiguration(pc, "TALEMO.CFG: a line cannot be understood", settings, cells,
                    DatabaseDirectory(db.stem));

  // From here on a signal removes the work directory before it ends us.
  pc.shell().HoldTermination();
  RemoveKilledWorkDirectories(pc);
  std::string work;
  if (int e = pc.files().MakePrivateDirectory(kWorkPrefix, &work)) {
    return Fail(pc, std::string("cannot make a work directory: ") + DosErrorText(e));
  }
  // Held while the viewer runs, so that no other start takes it for one a
  // SIGKILL left.
  (void)pc.files().HoldDirectory(work);
  const int status = ViewInWorkDirectory(pc, opening, db, info, settings, work, picked);
  if (int e = pc.files().RemoveTree(work)) {
    pc.Report("TALEMO: cannot remove " + work + ": " + DosErrorText(e));
  }
  return status;
}

// The database a name stands for: a path first, then the shelf.
enum class Found { kYes, kBroken, kNo };
Found FindDatabase(Platform& pc, const std::string& name, DatabaseFiles* db, std::string* message) {
  if (LocateDatabase(pc, name, TextOrder::kTextFirst, db, message)) return Found::kYes;
  // An index that is here but lacks its text file is that database's fault.
  if (HostFileExists(pc, name + ".NDX")) return Found::kBroken;
  if (name.find_first_of("/\\") != std::string::npos) return Found::kNo;
  if (std::optional<ShelfDatabase> found = FindOnShelf(pc, name)) {
    return LocateDatabase(pc, found->stem, TextOrder::kTextFirst, db, message) ? Found::kYes
                                                                               : Found::kBroken;
  }
  *message = "database " + name + " not found (no " + name +
             ".NDX here, and none of that name on the shelf)";
  // Someone who wrote or imported a source and went straight to reading
  // it needs the step between.
  if (HostFileExists(pc, name + ".UPD"))
    *message += "; " + name + ".UPD is its source: TAL_CRE " + name + " builds it";
  return Found::kNo;
}

// "ENTRY" or "ENTRY:LINE" (a trailing ":" and what follows it, as -K
// prints a hit, left over): true with the numbers.
bool EntryAndLine(std::string_view text, int* entry, int* line) {
  auto number = [&text](int* n) {
    std::size_t digits = 0;
    while (digits < text.size() && digits < 6 &&
           std::isdigit(static_cast<unsigned char>(text[digits])))
      ++digits;
    if (digits == 0) return false;
    *n = std::atoi(std::string(text.substr(0, digits)).c_str());
    text.remove_prefix(digits);
    return true;
  };
  *line = 1;
  if (!number(entry) || *entry < 1) return false;
  if (text.empty()) return true;
  if (text[0] != ':') return false;
  text.remove_prefix(1);
  if (text.empty()) return true;
  if (!number(line)) return false;
  return text.empty() || text[0] == ':';
}

// The rows of the pick window and its title.
Opening PickOpening(const std::vector<TopicMatch>& matches, const std::string& topic) {
  Opening opening;
  for (const TopicMatch& m : matches) {
    opening.pick_rows.push_back(m.database.name + ": " + m.title);
  }
  opening.pick_title = TopicInPcCharacters(topic);
  return opening;
}

// TALEMO TOPIC when no database has that name: the topic in every
// database of the shelf.
int TopicAcrossShelf(Platform& pc, const std::string& topic, const std::string& missing,
                     bool fit_screen) {
  const std::vector<ShelfDatabase> shelf = VisibleShelf(pc);
  const std::vector<TopicMatch> matches = TopicOnShelf(pc, shelf, TopicInPcCharacters(topic));
  if (matches.empty()) {
    return Fail(pc, missing + "; no entry for " + topic + " on the shelf either (" +
                        std::to_string(shelf.size()) +
                        (shelf.size() == 1 ? " database)" : " databases)"));
  }
  auto open_match = [&](const TopicMatch& m) {
    DatabaseFiles db;
    std::string message;
    if (!LocateDatabase(pc, m.database.stem, TextOrder::kTextFirst, &db, &message))
      return Fail(pc, message);
    Opening opening;
    opening.topic = topic;
    opening.fit_screen = fit_screen;
    return OpenDatabase(pc, db, opening);
  };
  if (matches.size() == 1) return open_match(matches.front());
  // The window of choices is the viewer's, over the first database's list;
  // each document chosen from it comes back to it, as F3's window does.
  DatabaseFiles first;
  std::string message;
  if (!LocateDatabase(pc, matches.front().database.stem, TextOrder::kTextFirst, &first, &message)) {
    return Fail(pc, message);
  }
  Opening pick = PickOpening(matches, topic);
  pick.fit_screen = fit_screen;
  for (;;) {
    int picked = 0;
    if (int status = OpenDatabase(pc, first, pick, &picked); status != 0) return status;
    if (picked < 1 || picked > static_cast<int>(matches.size())) return 0;
    if (int status = open_match(matches[static_cast<std::size_t>(picked - 1)]); status != 0) {
      return status;
    }
  }
}

// A text for -k or -K holding a character that code page 437 lacks could
// only be looked for as "?", which finds what was never typed: it is
// named, and the run ends as one that found nothing.
bool LooksForNothing(Platform& pc, const std::string& option,
                     const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    if (const std::string lacking = CharacterWithoutPcForm(w); !lacking.empty()) {
      pc.Report("TALEMO: " + option + ": " + lacking +
                " has no form in code page 437, the databases' character set, so no line or "
                "title holds it; nothing is looked for");
      return true;
    }
  }
  return false;
}

// --shelf, -k and -K, which read the shelf and open nothing.
std::optional<int> ShelfCommand(Platform& pc, const Request& request) {
  if (request.shelf) return ListShelf(pc);
  if ((request.find_titles || request.find_text) &&
      LooksForNothing(pc, request.find_titles ? "-k" : "-K", request.words)) {
    return 1;
  }
  if (request.find_titles) {
    std::vector<std::string> words;
    for (const std::string& w : request.words) words.push_back(TopicInPcCharacters(w));
    return FindTitles(pc, words);
  }
  if (request.find_text) {
    std::string text;
    for (const std::string& w : request.words) text += (text.empty() ? "" : " ") + w;
    return FindText(pc, TopicInPcCharacters(text), request.count);
  }
  return std::nullopt;
}

// A name that is no database here or on the shelf: NAME:TOPIC,
// NAME:ENTRY[:LINE], or a topic to look for across the shelf.
int OpenUnknownName(Platform& pc, const Request& request, const std::string& missing) {
  const std::string& stem = request.stem;
  const std::size_t colon = stem.find(':');
  if (colon != std::string::npos && colon > 0 && request.named) {
    DatabaseFiles db;
    std::string message;
    if (FindDatabase(pc, stem.substr(0, colon), &db, &message) != Found::kYes) {
      return FailNaming(pc, stem.substr(0, colon), message);
    }
    if (request.titles) return ListTitles(pc, db.stem + ".NDX");
    Opening opening;
    opening.fit_screen = request.fit;
    const std::string rest = stem.substr(colon + 1);
    if (!EntryAndLine(rest, &opening.entry, &opening.line)) {
      opening.entry = 0;
      opening.topic = rest + (request.topic.empty() ? "" : " " + request.topic);
    }
    return OpenDatabase(pc, db, opening);
  }
  if (request.named && request.topic.empty() && !request.titles &&
      stem.find_first_of("/\\") == std::string::npos) {
    return TopicAcrossShelf(pc, stem, missing, request.fit);
  }
  return FailNaming(pc, stem, missing);
}

}  // namespace

int TalemoMain(Platform& pc, const std::vector<std::string>& args) {
  Request request;
  if (std::optional<int> status = ReadArguments(pc, args, &request)) return *status;
  if (std::optional<int> status = ShelfCommand(pc, request)) return *status;
  DatabaseFiles db;
  std::string message;
  switch (FindDatabase(pc, request.stem, &db, &message)) {
    case Found::kYes: break;
    case Found::kBroken: return FailNaming(pc, request.stem, message);
    case Found::kNo: return OpenUnknownName(pc, request, message);
  }
  if (request.titles) return ListTitles(pc, db.stem + ".NDX");
  Opening opening;
  opening.topic = request.topic;
  opening.fit_screen = request.fit;
  return OpenDatabase(pc, db, opening);
}

}  // namespace talemo
