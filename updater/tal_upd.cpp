// The run of TAL_UPD: messages and configuration, the index, unpacking,
// the source file written entry by entry, the closing message.
#include "updater/tal_upd.h"

#include <algorithm>
#include <optional>

#include "authoring/database_name.h"
#include "database/database_opening.h"
#include "database/file_primitives.h"
#include "database/record_files.h"
#include "database/records.h"
#include "database/replaced_characters.h"
#include "database/staged_build.h"
#include "dialog/config_file.h"
#include "dialog/file_notice.h"
#include "dialog/message_table.h"
#include "platform/dos_error.h"
#include "primitives/critical_guard.h"
#include "primitives/disk_tests.h"
#include "updater/source_backup.h"
#include "updater/source_file.h"
#include "updater/update_options.h"
#include "updater/update_screen.h"

namespace talemo {

namespace {

constexpr const char* kVersion = "TAL_UPD (Talemo) 1.0.0";
constexpr int kMessageCapacity = kTalemoMessages;
constexpr int kBadLineMessage = 15, kUnpackMessage = 21, kReadyMessage = 27;
constexpr int kUnpackTicks = 9, kClosingTicks = 36;

// The state of one run (see TalUpdMain).
struct Run {
  Platform& pc;
  UpdateNames names;
  DatabaseName database;  // as given, for what messages show
  BackupFiles backup_files;
  bool force = false;
  DatabaseScreen screen;
  MessageTable messages{kMessageCapacity};
  ConfigSettings settings;
  DosHandle index = kNoHandle;
  DosHandle text = kNoHandle;
  bool unpacked = false;
  bool zero_width = false;  // the trailer's TextWidth reads 0
  OldSource old_source;
  ReplacedCharacters replaced;  // from NAME.CHR, when it fits the text

  explicit Run(Platform& p) : pc(p) {}
  ~Run() {
    if (index != kNoHandle) (void)pc.files().Close(index);
    if (text != kNoHandle) CloseHandle(pc, text);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The database's file with `extension` as a report line names it.
  [[nodiscard]] std::string Shown(std::string_view extension) const {
    return ShownFileName(pc.files(), database, extension);
  }
};

// A progress line of a scripted run; its file names are the shown ones.
void Progress(const Run& run, std::string_view line) {
  if (!run.pc.Interactive())
    run.pc.Report("TAL_UPD: " + ShownProblem(run.pc.files(), run.database, line));
}

// The waits only let a person read the screen; a script has none.
void Pause(Platform& pc, int ticks) {
  if (pc.Interactive()) WaitTicks(pc, ticks);
}

// A failure after the colours are known: the bell and a box saying what
// failed; the unpacked text file goes, so the database is left as found.
int Fail(Run& run, const std::string& problem, int status) {
  if (run.text != kNoHandle) {
    CloseHandle(run.pc, run.text);
    run.text = kNoHandle;
  }
  if (run.unpacked) DeleteFile(run.pc, run.names.text);
  run.pc.speaker().Bell();
  // The box must fit the screen's 80 columns.
  ShowMessageBox(run.pc, run.screen, std::string_view(problem).substr(0, 76));
  if (!run.pc.Interactive())
    run.pc.Report("TAL_UPD: " + ShownProblem(run.pc.files(), run.database, problem));
  Pause(run.pc, kClosingTicks);
  return status;
}

// A missing index or text file: its name and "?" on a cleared screen.
int Missing(Run& run, std::string_view extension, std::string_view problem) {
  ShowFileQuery(run.pc, run.database.dos + std::string(extension));
  if (!run.pc.Interactive())
    run.pc.Report("TAL_UPD: " + run.Shown(extension) + ": " + std::string(problem));
  return upd_status::kMissing;
}

// N and W from the index file's size and its TrailerRecord.
int OpenIndex(Run& run, int32_t* entries, int* width) {
  IndexTrailer trailer;
  const IndexOpening opening =
      OpenIndexFile(run.pc.files(), run.names.index, IndexCheck::kLineChain, &run.index, &trailer);
  if (opening.open_error != 0) return Missing(run, ".NDX", DosErrorText(opening.open_error));
  if (!opening.ok())
    return Fail(run, run.Shown(".NDX") + ": " + opening.shape.problem, upd_status::kBadDatabase);
  *width = trailer.width;
  run.zero_width = trailer.zero_width;
  *entries = static_cast<int32_t>(trailer.entries);
  return upd_status::kUpdated;
}

// Only the text file is unpacked; the other members the archive holds are
// named, since the user may have expected them back.
void ReportSkippedMembers(Run& run) {
  Platform& pc = run.pc;
  const std::string text = SplitDosName(run.names.text).file;
  const std::vector<std::string> lines = SkippedMembers(pc.files(), run.names.archive, text);
  if (lines.empty()) return;
  if (!pc.Interactive()) {
    for (const std::string& line : lines) pc.Report(ReportText(line));
    return;
  }
  const std::string count = std::to_string(lines.size());
  ShowMessageBox(
      pc, run.screen,
      std::string_view(run.names.archive + ": " + count + " other member" +
                       (lines.size() == 1 ? "" : "s") + " skipped, only " + text + " is unpacked")
          .substr(0, 76));
  Pause(pc, kClosingTicks);
}

// The text file, unpacked first when there is an archive: the archive
// decides, a text file beside it may be an old one.
int OpenText(Run& run) {
  Platform& pc = run.pc;
  switch (FindTextFile(pc, run.database.dos, TextOrder::kArchiveFirst)) {
    case TextFile::kArchive: {
      std::string text = run.messages[kUnpackMessage] + " " + run.names.archive;
      ShowUnpackBox(pc, run.screen, text, run.settings.B_IDX);
      Progress(run, text);
      ReportSkippedMembers(run);
      TextUnpack how;
      how.archive = run.names.archive;
      how.member = SplitDosName(run.names.text).file;
      how.work_drive = run.settings.TMP_DEV;
      // A text the archiver did not leave is told as a missing text file
      // below, as one that cannot be opened.
      const UnpackedText unpacked = UnpackText(pc, how);
      if (!unpacked.outcome.ok()) return Fail(run, unpacked.problem, upd_status::kBadDatabase);
      Pause(pc, kUnpackTicks);
      OpenReadWrite(pc, run.names.text, run.text);
      run.unpacked = true;
      break;
    }
    case TextFile::kText: OpenReadWrite(pc, run.names.text, run.text); break;
    case TextFile::kNone: return Missing(run, ".DB", "file not found");
  }
  if (run.text == kNoHandle) {
    if (run.unpacked) DeleteFile(pc, run.names.text);
    return Missing(run, ".DB", "cannot be opened");
  }
  return upd_status::kUpdated;
}

// A source of empty lines only builds with W = 0 and writes no byte of
// text: an empty text file then holds every line, each of them empty.
bool OnlyEmptyLines(const Run& run, int64_t text_size) { return run.zero_width && text_size == 0; }

std::string_view WithoutTrailingSpaces(std::string_view line) {
  std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// NAME.CHR, the characters a UTF-8 source held that the text shows by a
// stand-in: taken only when it fits the text file in every place it
// names, else named and left alone, as it is when the source is written
// in code page 437, which cannot hold them.
void ReadReplaced(Run& run, int width, int64_t text_size) {
  Platform& pc = run.pc;
  const std::string name = run.database.dos + ".CHR";
  if (!FileExists(pc, name)) return;
  const std::string shown = run.Shown(".CHR");
  const int64_t text_lines = width > 0 ? text_size / width : 0;
  ReplacedCharacters replaced;
  DbResult r = replaced.Read(pc.files(), name, width, text_lines);
  if (r.ok() && width > 0 && text_size % width != 0)
    r.problem = "the text file ends in the middle of a line";
  std::string line;
  for (std::size_t i = 0; r.ok() && i < replaced.all().size(); ++i) {
    const int64_t n = replaced.all()[i].line;
    if (i > 0 && replaced.all()[i - 1].line == n) continue;
    r = ReadTextLine(pc.files(), run.text, width, n, &line);
    if (r.ok()) r = replaced.Matches(n, line);
  }
  if (!r.ok()) {
    pc.Report("TAL_UPD: " + shown + ": warning: it does not match " + run.Shown(".DB") + " (" +
              ShownPath(r.problem) +
              "); ignored: its characters are written as the text shows them");
    return;
  }
  const std::string count = std::to_string(replaced.all().size());
  if (run.settings.CHARSET != Charset::kUtf8) {
    pc.Report("TAL_UPD: " + shown + ": warning: the " + count +
              " characters it keeps cannot be written in code page 437: they are written as "
              "the text shows them (CHARSET=UTF-8 writes them)");
    return;
  }
  Progress(run, shown + ": " + count + " characters put back");
  run.replaced = std::move(replaced);
}

// The text file's lines, read in order a block at a time: the source is
// written front to back, so one read serves thousands of lines.
class TextLines {
 public:
  TextLines(Platform& pc, DosHandle text, int width, int64_t text_size)
      : pc_(pc), text_(text), width_(width), text_size_(text_size) {}

  // Line n (from 1), which must start inside the file: its W bytes, the
  // missing ones of a cut-off last line as blanks; false when a whole line
  // could not be read.
  bool Line(int64_t n, std::string_view* line) {
    if (n < first_ || n >= first_ + lines_) Fill(n);
    const auto w = static_cast<std::size_t>(width_);
    const auto at = static_cast<std::size_t>(n - first_) * w;
    *line = std::string_view(block_).substr(at, w);
    const bool whole = n * width_ <= text_size_;
    return !whole || at + w <= read_;
  }

 private:
  // Large enough that the reads cost nothing beside the writing, small
  // enough to stay in the processor's cache between the read and the copy.
  static constexpr int64_t kBlockBytes = int64_t{1} << 16;

  void Fill(int64_t n) {
    const int64_t from = (n - 1) * width_;
    lines_ = std::max<int64_t>(1, kBlockBytes / width_);
    lines_ = std::min(lines_, (text_size_ - from + width_ - 1) / width_);
    first_ = n;
    block_.assign(static_cast<std::size_t>(std::min(lines_ * width_, text_size_ - from)), ' ');
    ReadLineRecords(pc_, text_, static_cast<int>(width_), static_cast<int32_t>(n), block_, read_);
    block_.resize(static_cast<std::size_t>(lines_ * width_), ' ');
  }

  Platform& pc_;
  DosHandle text_;
  int64_t width_;
  int64_t text_size_;
  int64_t first_ = 0, lines_ = 0;  // the lines in the block
  std::string block_;
  std::size_t read_ = 0;  // bytes of the block that were read
};

// The entry's lines into the source; the number of a line that could not
// be read, else 0.
int64_t WriteEntryLines(const Run& run, const IndexRecord& entry, int width, int64_t text_size,
                        TextLines& text, SourceFile& source, bool* short_text) {
  const int64_t last = int64_t{entry.FirstLine} + entry.LineCount - 1;
  for (int64_t n = entry.FirstLine; n <= last; ++n) {
    if (OnlyEmptyLines(run, text_size)) {
      source.WriteLine({});
      continue;
    }
    // A line the index points at but the text file lacks comes back
    // empty, never as a copy of the line before it.
    if (n < 1 || (n - 1) * width >= text_size) {
      *short_text = true;
      source.WriteLine({});
      continue;
    }
    if (n * width > text_size) *short_text = true;
    std::string_view line;
    if (!text.Line(n, &line)) return n;
    // A character put back where the text shows a blank keeps the blanks
    // before it.
    const std::span<const ReplacedCharacter> replaced = run.replaced.OfLine(n);
    std::string_view kept = WithoutTrailingSpaces(line);
    if (!replaced.empty() && kept.size() < static_cast<std::size_t>(replaced.back().column))
      kept = line.substr(0, static_cast<std::size_t>(replaced.back().column));
    source.WriteLine(kept, replaced);
  }
  return 0;
}

// Every entry's lines, "@#$" between entries, through the
// work file. `short_text` is set when a line lay beyond the text file.
int WriteSource(Run& run, int32_t entries, int width, bool* short_text) {
  Platform& pc = run.pc;
  SourceFile source(pc.files(), run.names.source, run.names.work, LineEndOf(run.settings.LINE_ENDS),
                    run.settings.CHARSET == Charset::kUtf8);
  if (DbResult r = source.Create(); !r.ok()) return Fail(run, r.problem, upd_status::kWriteFailed);
  DrawMainWindow(pc, run.screen, run.names.source);

  int64_t text_size = 0;
  if (int e = pc.files().Size(run.text, &text_size))
    return Fail(run, run.Shown(".DB") + ": cannot read (" + DosErrorText(e) + ")",
                upd_status::kBadDatabase);
  ReadReplaced(run, width, text_size);
  TextLines text(pc, run.text, width, text_size);
  std::vector<IndexRecord> batch;
  for (int32_t i = 1; i <= entries; ++i) {
    const auto in_batch = static_cast<std::size_t>((i - 1) % kIndexBatch);
    if (in_batch == 0) {
      if (DbResult r = ReadIndexRecords(pc.files(), run.index, i,
                                        std::min(kIndexBatch, entries - i + 1), &batch);
          !r.ok())
        return Fail(run, run.Shown(".NDX") + ": " + r.problem, upd_status::kBadDatabase);
    }
    const IndexRecord& entry = batch[in_batch];
    // The titles scroll by for a person; a script's run has no screen.
    if (pc.Interactive()) ShowTitle(pc, run.screen, TrimFill(entry.Title));
    if (const int64_t failed =
            WriteEntryLines(run, entry, width, text_size, text, source, short_text))
      return Fail(run, run.Shown(".DB") + ": cannot read line " + std::to_string(failed),
                  upd_status::kBadDatabase);
    if (i < entries) source.WriteLine(kEntryMarker);
  }

  (void)pc.files().Close(run.index);
  run.index = kNoHandle;
  CloseHandle(pc, run.text);
  run.text = kNoHandle;
  if (DbResult r = source.Finish(); !r.ok()) return Fail(run, r.problem, upd_status::kWriteFailed);
  run.old_source = ExamineOldSource(pc.files(), run.backup_files, source.work_name());
  if (run.old_source.unbuilt_edits && !run.force) {
    source.Abandon();
    const BackupFiles& b = run.backup_files;
    return Fail(run,
                b.source_shown + ": holds edits that were never built (it is newer than " +
                    b.index_shown + " and differs from the database); nothing is written. " +
                    "Build them first, or give --force to keep them in a backup and write " +
                    "the source anew",
                upd_status::kUnbuiltEdits);
  }
  if (DbResult r = KeepOldSource(pc.files(), run.backup_files, source.work_name(), &run.old_source);
      !r.ok()) {
    source.Abandon();
    return Fail(run, r.problem, upd_status::kWriteFailed);
  }
  if (DbResult r = source.Replace(); !r.ok()) return Fail(run, r.problem, upd_status::kWriteFailed);
  return upd_status::kUpdated;
}

// The closing box names the backup; a script gets the whole note, as a
// warning when the old source held edits that no build has seen.
std::string ReadyText(Run& run) {
  const std::string& message = run.messages[kReadyMessage];
  std::string ready = run.names.source + " " + message;
  Progress(run, run.backup_files.source_shown + " " + ReportText(message));
  const std::string note = OldSourceNote(run.old_source, run.backup_files);
  if (note.empty()) return ready;
  // The box names the backup by its DOS name, like the source.
  std::string backup = run.names.backups.front();
  for (std::size_t i = 0; i < run.names.backups.size(); ++i)
    if (run.backup_files.backups_shown[i] == run.old_source.backup_shown)
      backup = run.names.backups[i];
  if (run.old_source.unbuilt_edits) {
    // A terminal prints it once the screen is given back.
    run.pc.Report("TAL_UPD: " + run.old_source.backup_shown + ": warning: " + note);
    return ready + " " + backup + " keeps unbuilt edits!";
  }
  Progress(run, note);
  return ready + " Old one: " + backup;
}

int Update(Platform& pc, const UpdateOptions& options, std::optional<Charset> charset) {
  Run run(pc);
  const std::string& database = options.database.dos;
  run.names = NamesOf(database);
  run.database = options.database;
  run.force = options.force;
  BackupFiles& b = run.backup_files;
  b.source = run.names.source;
  b.source_shown = run.Shown(".UPD");
  b.index = run.names.index;
  b.index_shown = run.Shown(".NDX");
  b.backups = run.names.backups;
  for (const std::string& extension : BackupExtensions())
    b.backups_shown.push_back(run.Shown(extension));
  b.work = run.names.backup_work;

  // The cursor hidden at row 3, column 6.
  pc.video().SetCursorPosition(2, 5);
  pc.video().SetCursorShape(0x20 | 5, 5);

  // Messages, configuration, colours; both files are looked for in the
  // database's own directory right after the current one.
  const std::string directory = DatabaseDirectory(database);
  LoadMessages(pc, run.messages, "TALEMO.MSG", directory);
  const std::string config_file = ReadConfiguration(pc, run.messages[kBadLineMessage], run.settings,
                                                    run.screen.cells, directory);
  MakeScreenColours(run.screen, run.settings);
  if (charset) run.settings.CHARSET = *charset;
  Progress(run, "configuration: " + ConfigurationFileWords(config_file) + "; source written in " +
                    (run.settings.CHARSET == Charset::kUtf8 ? "UTF-8" : "code page 437") +
                    " with " + (run.settings.LINE_ENDS == LineEnds::kLf ? "LF" : "CR LF") +
                    " line ends");

  // A build killed while it put its files in place is finished first, so
  // the source comes from a whole database.
  (void)FinishInterruptedBuild(pc.files(), database);
  // The index file must exist before anything is read or written.
  if (!FileExists(pc, run.names.index)) return Missing(run, ".NDX", "file not found");

  int32_t entries = 0;
  int width = 0;
  if (int status = OpenIndex(run, &entries, &width); status != upd_status::kUpdated) return status;
  if (int status = OpenText(run); status != upd_status::kUpdated) return status;

  Progress(run, "Writing " + b.source_shown + " (" + std::to_string(entries) + " entries)");
  bool short_text = false;
  if (int status = WriteSource(run, entries, width, &short_text); status != upd_status::kUpdated)
    return status;

  // The closing box names the new source (and any backup); an unpacked
  // text file goes again.
  const std::string ready = ReadyText(run);
  ShowMessageBox(pc, run.screen, std::string_view(ready).substr(0, 76));
  if (run.unpacked) DeleteFile(pc, run.names.text);
  run.unpacked = false;
  if (short_text) {
    // The box about the backup stays long enough to be read.
    if (run.old_source.kept) Pause(pc, kClosingTicks);
    return Fail(run,
                run.Shown(".DB") + " is shorter than " + b.index_shown +
                    " says: the missing lines were written empty",
                upd_status::kShortText);
  }
  Pause(pc, kClosingTicks);
  return upd_status::kUpdated;
}

}  // namespace

int TalUpdMain(Platform& pc, const std::vector<std::string>& args) {
  UpdateOptions options;
  std::string error;
  if (!ParseUpdateOptions(args, &options, &error)) {
    pc.Report("TAL_UPD: " + error + " (see TAL_UPD --help)");
    return upd_status::kMissing;
  }
  if (options.help) {
    pc.Report(UpdaterUsage(ConfigurationFileWords(ConfigurationFile(pc))));
    return upd_status::kUpdated;
  }
  if (options.version) {
    pc.Report(kVersion);
    return upd_status::kUpdated;
  }
  std::optional<Charset> charset;
  if (options.charset) {
    Charset c;
    if (!ParseCharset(*options.charset, &c)) {
      pc.Report("TAL_UPD: unknown character set " + ReportText(*options.charset) +
                " (CP437 or UTF-8; see TAL_UPD --help)");
      return upd_status::kMissing;
    }
    charset = c;
  }
  return Update(pc, options, charset);
}

}  // namespace talemo
