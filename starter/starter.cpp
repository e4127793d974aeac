// The starter: finds the database, prepares the viewer's working set and
// start-up file in a private directory, runs TAL_OVL on it and removes the
// directory again, however the viewer ended.
#include "starter/starter.h"

#include <cctype>
#include <csignal>
#include <optional>

#include "authoring/database_name.h"
#include "database/records.h"
#include "database/staged_build.h"
#include "dialog/config_file.h"
#include "dialog/data_files.h"
#include "dialog/window.h"
#include "platform/dos_error.h"
#include "starter/home_index.h"
#include "starter/startup_file.h"
#include "starter/titles.h"
#include "starter/working_set.h"

namespace talemo {

namespace {

constexpr const char* kVersion = "TALEMO (Talemo) 1.0.0";
constexpr const char* kUsage =
    "Usage: TALEMO [NAME [TOPIC]]\n"
    "       TALEMO --titles [NAME]\n"
    "Opens the database NAME (the files NAME.NDX, NAME.KEY and NAME.DB, or the\n"
    "packed NAME.DBC) in the viewer TAL_OVL. Without NAME, the Talemo user guide\n"
    "(database TALEMO) is opened from the current directory or the data directory.\n"
    "With TOPIC, the entry whose title is TOPIC (or starts with it, or holds the\n"
    "anchor TOPIC) opens at once, as `man TOPIC` does.\n"
    "Colours and options come from TALEMO.CFG (current directory, then\n"
    "~/.config/talemo, then the installed data directory).\n"
    "\n"
    "  --titles   print the titles, one a line, entry numbers first, and end\n"
    "  --help     show this text\n"
    "  --version  show the version";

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
  if (int e = files.Open(index_name, OpenMode::kRead, &h)) {
    *message = index_name + ": " + DosErrorText(e);
    return false;
  }
  int64_t size = 0;
  bool ok = files.Size(h, &size) == dos::kOk;
  if (ok && size < static_cast<int64_t>(index_layout::kRecordSize)) {
    *message = index_name + ": not a database index (shorter than one record)";
    ok = false;
  } else if (ok) {
    int64_t records = size / static_cast<int64_t>(index_layout::kRecordSize);
    IndexBytes bytes{};
    std::size_t got = 0;
    ok = files.Seek(h, (records - 1) * static_cast<int64_t>(index_layout::kRecordSize),
                    SeekFrom::kStart, nullptr) == dos::kOk &&
         files.Read(h, bytes.data(), bytes.size(), &got) == dos::kOk && got == bytes.size();
    if (ok) {
      TrailerRecord trailer = DecodeTrailerRecord(bytes);
      db->description = std::string(TrimFill(trailer.Description));
      db->entries = static_cast<int>(std::min<int64_t>(records - 1, kMaxEntries));
    } else {
      *message = index_name + ": cannot read its last record";
    }
  } else {
    *message = index_name + ": cannot read";
  }
  (void)files.Close(h);
  return ok;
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
  pc.Report("TALEMO: " + message);
  return 1;
}

// What the command line asks for.
struct Request {
  std::string stem;
  std::string topic;
  bool titles = false;
};

// Reads the command line into *request. A status means the starter ends
// with it at once (after --help, --version or a wrong argument).
std::optional<int> ReadArguments(Platform& pc, const std::vector<std::string>& args,
                                 Request* request) {
  for (const std::string& a : args) {
    if (a == "--help") {
      pc.Report(kUsage);
      return 0;
    }
    if (a == "--version") {
      pc.Report(kVersion);
      return 0;
    }
    if (a == "--titles") {
      request->titles = true;
      continue;
    }
    if (a.rfind("--", 0) == 0) return Fail(pc, "unknown option " + a + " (see TALEMO --help)");
    if (request->stem.empty()) {
      request->stem = a;
    } else {
      // A topic of several words comes as several arguments.
      request->topic += (request->topic.empty() ? "" : " ") + a;
    }
  }
  if (request->titles && !request->topic.empty()) {
    return Fail(pc, "--titles takes a database name only (see TALEMO --help)");
  }
  if (request->stem.empty()) request->stem = DefaultStem(pc);
  // A name given with its index file's extension means the database.
  if (request->stem.size() > 4) {
    std::string tail = request->stem.substr(request->stem.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tail == ".NDX") request->stem.resize(request->stem.size() - 4);
  }
  return std::nullopt;
}

// Fills the work directory with the working set and the start-up file and
// runs the viewer there; the viewer's status, or 1 when it could not run.
int ViewInWorkDirectory(Platform& pc, const Request& request, const DatabaseFiles& db,
                        const Database& info, const ConfigSettings& settings,
                        const std::string& work) {
  std::string message;
  std::string title = db.base;
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!MakeWorkingSet(pc, db, work, settings.CACHE_MB, &message)) return Fail(pc, message);
  StartupValues values = MakeStartupValues(settings, info.description, title, info.entries);
  values.topic = TopicInPcCharacters(request.topic);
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
  int exit_code = 0;
  // The viewer runs where the database lies, so that the batch files and
  // pictures its links name are found next to it.
  ProgramRun how;
  how.directory = DirectoryOf(request.stem);
  int run = pc.shell().Execute("TAL_OVL", {tail}, how, &exit_code);
  if (run != dos::kOk) {
    return Fail(pc, run == dos::kFileNotFound
                        ? std::string("TAL_OVL not found")
                        : std::string("cannot run TAL_OVL: ") + DosErrorText(run));
  }
  return exit_code;
}

}  // namespace

int TalemoMain(Platform& pc, const std::vector<std::string>& args) {
  Request request;
  if (std::optional<int> status = ReadArguments(pc, args, &request)) return *status;
  const std::string& stem = request.stem;

  DatabaseFiles db;
  std::string message;
  // A build killed while it put its files in place is finished first, so
  // the viewer gets the old database or the new one, never parts of both.
  (void)FinishInterruptedBuild(pc.files(), stem);
  if (!LocateDatabase(pc, stem, &db, &message)) return Fail(pc, message);
  if (request.titles) return ListTitles(pc, stem + ".NDX");
  Database info;
  if (!ReadDatabaseInfo(pc, stem + ".NDX", &info, &message)) return Fail(pc, message);

  ConfigSettings settings = DefaultSettings();
  CellBuffer cells{};
  ReadConfiguration(pc, "TALEMO.CFG: a line cannot be understood", settings, cells,
                    DatabaseDirectory(stem));

  // From here on a signal removes the work directory before it ends us.
  pc.shell().HoldTermination();
  std::string work;
  if (int e = pc.files().MakePrivateDirectory("talemo-", &work)) {
    return Fail(pc, std::string("cannot make a work directory: ") + DosErrorText(e));
  }
  const int status = ViewInWorkDirectory(pc, request, db, info, settings, work);
  if (int e = pc.files().RemoveTree(work)) {
    pc.Report("TALEMO: cannot remove " + work + ": " + DosErrorText(e));
  }
  return status;
}

}  // namespace talemo
