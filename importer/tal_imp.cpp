// The run of TAL_IMP: the inputs read into entries, the markers chosen (or
// taken from the TALEMO.CFG there), NAME.UPD and TALEMO.CFG written, and
// TAL_CRE run when asked.
#include "importer/tal_imp.h"

#include <algorithm>

#include "authoring/database_name.h"
#include "authoring/window_end.h"
#include "database/records.h"
#include "dialog/config_file.h"
#include "dialog/window.h"
#include "importer/import_options.h"
#include "importer/import_report.h"
#include "importer/man_import.h"
#include "importer/markdown_import.h"
#include "importer/source_writer.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace talemo {
namespace {

constexpr const char* kConfigName = "TALEMO.CFG";

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool Exists(Platform& pc, const std::string& name) {
  int attributes = 0;
  return pc.files().GetAttributes(name, &attributes) == dos::kOk &&
         (attributes & attr::kDirectory) == 0;
}

// The TALEMO.CFG that TAL_CRE NAME would read from the current directory or
// NAME's own, with the name to show for it; empty when neither has one.
struct ConfigFile {
  std::string dos, shown;
};
ConfigFile ConfigurationThere(Platform& pc, const DatabaseName& db) {
  if (Exists(pc, kConfigName)) return {kConfigName, kConfigName};
  const std::string directory = DatabaseDirectory(db.dos);
  if (directory.empty()) return {};
  ConfigFile beside{directory + (directory.back() == '/' ? "" : "/") + kConfigName, {}};
  const std::string typed = DatabaseDirectory(db.typed);
  beside.shown = ShownPath(typed + (typed.back() == '/' ? "" : "/") + kConfigName);
  return Exists(pc, beside.dos) ? beside : ConfigFile{};
}

// The entries of the inputs; false (said) when an input cannot be read.
bool ReadInputs(Platform& pc, const ImportOptions& options, ImportReport& report,
                std::vector<SourceEntry>* entries) {
  AnchorNames names;
  std::string error;
  bool read = false;
  if (options.kind == ImportOptions::Kind::kMan) {
    read = ImportManualPages(pc, options.inputs, options.jobs, names, report, entries, &error);
  } else {
    std::vector<std::string> files;
    read = MarkdownFiles(pc, options.inputs, report, &files, &error) &&
           ImportMarkdown(pc, files, names, report, entries, &error);
  }
  if (!read) pc.Report("TAL_IMP: " + ShownPath(error));
  return read;
}

// The markers of the TALEMO.CFG `config` (with its collisions named), or
// chosen when it is empty; false (said) when there are none to be had.
bool MarkersFor(Platform& pc, const ConfigFile& config, const std::string& source,
                const std::vector<SourceEntry>& entries, ImportReport& report, Markers* markers) {
  if (config.dos.empty()) {
    std::string error;
    if (ChooseMarkers(entries, markers, &error)) return true;
    pc.Report("TAL_IMP: " + error);
    return false;
  }
  ConfigSettings settings;
  CellBuffer cells{};
  (void)ReadConfiguration(pc, "TALEMO.CFG: a line cannot be understood", settings, cells,
                          DatabaseDirectory(config.dos));
  markers->anchor_open = settings.TKD_LFT;
  markers->anchor_close = settings.TKD_RGT;
  markers->link_open = settings.SKD_LFT;
  markers->link_close = settings.SKD_RGT;
  markers->window_end = WindowEndAsRead(settings.WDW_END, Charset::kUtf8);
  if (markers->window_end.empty() || markers->window_end.rfind("@#$", 0) == 0) {
    pc.Report("TAL_IMP: " + config.shown +
              ": WDW_END is empty or @#$, so no line of the import could end a window: set "
              "another one or remove the file to have one written");
    return false;
  }
  if (settings.CHARSET != Charset::kUtf8)
    report.Warn({config.shown, 0}, "CHARSET is not UTF-8, but " + source +
                                       " is: build it with TAL_CRE --charset UTF-8 (--build does)");
  report.warnings += ReportCollisions(pc, entries, *markers, config.shown);
  return true;
}

int Build(Platform& pc, const std::string& name, bool install) {
  ProgramRun how;
  int status = 0;
  std::vector<std::string> args = {"--charset", "UTF-8", name};
  if (install) args.insert(args.begin(), "--install");
  const int e = pc.shell().Execute("TAL_CRE", args, how, &status);
  if (e == dos::kOk && status == 0) return imp_status::kWritten;
  pc.Report("TAL_IMP: TAL_CRE " + name + " failed" +
            (e != dos::kOk ? " to start (DOS error " + std::to_string(e) + ")"
                           : " with status " + std::to_string(status)));
  return imp_status::kBuildFailed;
}

// More entries or anchors than a database holds: the builder refuses the
// whole source, so the import says so while it still has the inputs.
void WarnOfBuildLimits(Platform& pc, const std::vector<SourceEntry>& entries,
                       const std::string& shown_source, int* warnings) {
  int64_t anchors = 0;
  for (const SourceEntry& entry : entries)
    for (const SourceLine& line : entry.lines)
      anchors += std::count_if(line.pieces.begin(), line.pieces.end(),
                               [](const Piece& p) { return p.kind == PieceKind::kAnchor; });
  const auto warn = [&](int64_t count, int32_t most, const char* what) {
    if (count <= most) return;
    pc.Report("TAL_IMP: " + shown_source + ": warning: " + std::to_string(count) + " " + what +
              ", more than the " + std::to_string(most) +
              " a database holds: TAL_CRE refuses to build it (import fewer files at once)");
    ++*warnings;
  };
  warn(static_cast<int64_t>(entries.size()), kMaxEntries, "entries");
  warn(anchors, kMaxKeyRecords, "anchors");
}

// A source that differs from what the import makes may hold the user's
// edits: it is kept as NAME.BAK, as the updater keeps the one it replaces.
// False, with the reason said, when it can be neither read nor kept.
bool KeepEditedSource(Platform& pc, const DatabaseName& db, const std::string& text) {
  const std::string source = db.dos + ".UPD";
  const std::string shown_source = ShownFileName(pc.files(), db, ".UPD");
  std::string before;
  const int r = ReadWholeFile(pc.files(), source, &before);
  if (r == dos::kPathNotFound) {
    pc.Report("TAL_IMP: " + shown_source + ": cannot be written: its folder is not there");
    return false;
  }
  if (r != dos::kOk && r != dos::kFileNotFound) {
    pc.Report("TAL_IMP: " + shown_source + ": cannot be read (DOS error " + std::to_string(r) +
              "), so it is left as it was");
    return false;
  }
  if (r != dos::kOk || before == text) return true;
  const std::string shown_backup = ShownFileName(pc.files(), db, ".BAK");
  if (int b = ReplaceWholeFile(pc.files(), db.dos + ".BAK", before, NewFile::kUsersDefault)) {
    pc.Report("TAL_IMP: " + shown_backup + ": cannot be written (DOS error " + std::to_string(b) +
              "); " + shown_source + " is left as it was");
    return false;
  }
  pc.Report("TAL_IMP: " + shown_source + ": the source it replaces is kept as " + shown_backup);
  return true;
}

// A TALEMO.CFG for the new source beside it, where none was there;
// `config_words` then says so for the last line. False after a line that
// says why it could not be written.
bool WriteConfiguration(Platform& pc, const DatabaseName& db, const Markers& markers,
                        const std::string& shown_source, std::string* config_words) {
  const std::string directory = DatabaseDirectory(db.dos);
  const std::string typed = DatabaseDirectory(db.typed);
  const std::string written = directory.empty()
                                  ? kConfigName
                                  : directory + (directory.back() == '/' ? "" : "/") + kConfigName;
  const std::string shown = ShownPath(
      typed.empty() ? kConfigName : typed + (typed.back() == '/' ? "" : "/") + kConfigName);
  if (int w = ReplaceWholeFile(pc.files(), written, ConfigurationText(markers, shown_source),
                               NewFile::kUsersDefault)) {
    pc.Report("TAL_IMP: " + shown + ": cannot be written (DOS error " + std::to_string(w) + ")");
    return false;
  }
  *config_words = shown + " written for it";
  return true;
}

}  // namespace

int TalImpMain(Platform& pc, const std::vector<std::string>& args) {
  ImportOptions options;
  std::string error;
  if (!ParseImportOptions(args, &options, &error)) {
    pc.Report("TAL_IMP: " + error + " (see TAL_IMP --help)");
    return imp_status::kBadInput;
  }
  if (options.help || options.version) {
    pc.Report(options.help ? kImportUsage : "TAL_IMP (Talemo) " TALEMO_VERSION);
    return imp_status::kWritten;
  }
  // NAME, NAME.UPD, NAME.NDX and NAME.DBC alike; messages name the files
  // by the path as typed.
  const DatabaseName db = DatabaseNameFrom({options.database});
  // The builder would refuse the source's name.
  if (const std::string fault = DatabaseNameFault(db, "TAL_IMP"); !fault.empty()) {
    pc.Report("TAL_IMP: " + fault);
    return imp_status::kBadInput;
  }
  const std::string source = db.dos + ".UPD";
  pc.shell().HoldTermination();

  ImportReport report(pc);
  std::vector<SourceEntry> entries;
  if (!ReadInputs(pc, options, report, &entries)) return imp_status::kBadInput;
  if (entries.empty()) {
    pc.Report("TAL_IMP: the inputs give no entry; nothing is written");
    return imp_status::kBadInput;
  }
  Markers markers;
  const ConfigFile config = ConfigurationThere(pc, db);
  if (!MarkersFor(pc, config, ShownFileName(pc.files(), db, ".UPD"), entries, report, &markers))
    return imp_status::kBadInput;

  const std::string text = SourceText(pc, entries, markers, &report.warnings);
  const std::string shown_source = ShownFileName(pc.files(), db, ".UPD");
  WarnOfBuildLimits(pc, entries, shown_source, &report.warnings);
  if (!KeepEditedSource(pc, db, text)) return imp_status::kWriteFailed;
  const int e = ReplaceWholeFile(pc.files(), source, text, NewFile::kUsersDefault);
  if (e != 0) {
    pc.Report("TAL_IMP: " + shown_source + ": cannot be written (DOS error " + std::to_string(e) +
              ")");
    return imp_status::kWriteFailed;
  }
  std::string config_words = "with the markers of " + config.shown;
  if (config.dos.empty() && !WriteConfiguration(pc, db, markers, shown_source, &config_words))
    return imp_status::kWriteFailed;
  if (report.titles_shortened > 0)
    pc.Report("TAL_IMP: " + Plural(report.titles_shortened, "title", "titles") +
              " shortened to the index's 78 characters (\"...\" at the end; the text keeps the "
              "whole line)");
  pc.Report("TAL_IMP: " + shown_source + ": " +
            Plural(static_cast<int>(entries.size()), "entry", "entries") + ", " +
            Plural(report.links, "link", "links") + "; " + config_words + "; " +
            Plural(report.warnings, "warning", "warnings"));
  return options.build ? Build(pc, db.typed, options.install) : imp_status::kWritten;
}

}  // namespace talemo
