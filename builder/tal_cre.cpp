// TAL_CRE's run, step by step: checks, messages and configuration, the
// measuring pass, deleting the old files, the building pass, the description,
// the trailer, the sorted key file and packing.
#include "builder/tal_cre.h"

#include <algorithm>

#include "authoring/database_name.h"
#include "authoring/shelf.h"
#include "authoring/window_end.h"
#include "builder/build_options.h"
#include "builder/build_screen.h"
#include "builder/build_state.h"
#include "builder/findings_report.h"
#include "builder/kept_bookmarks.h"
#include "builder/measuring.h"
#include "builder/output_files.h"
#include "builder/packing.h"
#include "builder/source_check.h"
#include "builder/source_pass.h"
#include "builder/source_reader.h"
#include "database/file_primitives.h"
#include "database/records.h"
#include "database/source_charset.h"
#include "database/staged_build.h"
#include "dialog/border_colour.h"
#include "dialog/data_files.h"
#include "dialog/file_notice.h"
#include "platform/dos_error.h"
#include "primitives/adapter_cursor.h"
#include "primitives/disk_tests.h"

#ifndef TALEMO_VERSION
#define TALEMO_VERSION "unknown"
#endif

namespace talemo {

namespace {

void NameFiles(BuildRun& run) {
  run.source_name = run.name + ".UPD";
  run.index_name = run.name + ".NDX";
  run.text_name = run.name + ".DB";
  run.key_name = run.name + ".KEY";
  run.archive_name = run.name + ".DBC";
  run.old_name = run.name + ".OLD";
  run.log_name = run.name + ".LOG";
  run.chr_name = run.name + ".CHR";
  run.directory = DatabaseDirectory(run.name);
}

std::string Trimmed(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

void RestoreCursor(BuildRun& run) {
  if (!run.scripted) CursorAtNormal(run.pc, run.cursor_row, run.cursor_column);
}

int Stop(BuildRun& run, OutputFiles* out, std::string_view problem) {
  if (out) out->Abandon();
  ShowFailure(run, problem);
  RestoreCursor(run);
  return cre_status::kBuildFailed;
}

// The lines of a UTF-8 source, decoded; the measuring pass has told of
// every fault. The characters shown by a stand-in go to `out` with the
// text line that holds them. `longer_line` is a line found longer than
// measured.
bool DecodedLines(BuildRun& run, SourceReader& reader, int64_t width, OutputFiles* out,
                  SourcePass& pass, int64_t* longer_line, std::string* error) {
  std::string_view line;
  std::string decoded;
  std::vector<UnmappedCharacter> unmapped;
  int64_t length = 0, number = 0;
  bool ok = true;
  while (ok && reader.Next(line, length)) {
    ++number;
    unmapped.clear();
    ok = DecodeLine(run, number, line, length, &decoded, &unmapped, error);
    if (ok && static_cast<int64_t>(decoded.size()) > width) *longer_line = number;
    const int64_t stored = pass.text_lines();
    ok = ok && *longer_line == 0 && pass.Line(decoded);
    // Only a line the text file stores can give its characters back.
    if (out && pass.text_lines() > stored)
      for (const UnmappedCharacter& u : unmapped)
        out->AddReplaced(ReplacedCharacter{static_cast<int32_t>(pass.text_lines()),
                                           static_cast<int16_t>(u.column), u.cp, u.shown});
  }
  return ok;
}

// The building pass: the text and index files from the second pass (none
// for a check).
bool BuildPass(BuildRun& run, const SourceMeasure& measure, OutputFiles* out, SourcePass& pass,
               std::string* error) {
  if (out && !out->Open(measure.width)) {
    *error = out->error();
    return false;
  }
  DosHandle handle = kNoHandle;
  if (int e = run.pc.files().Open(run.source_name, OpenMode::kRead, &handle)) {
    *error = run.shown_source + ": cannot be opened again: " + DosErrorText(e);
    return false;
  }
  SourceReader reader(run.pc.files(), handle, SourceReader::kBufferBytes, KeptBytesOf(run.charset));
  if (run.charset == Charset::kUtf8) reader.SkipByteOrderMark();
  int64_t longer_line = 0;
  bool ok = true;
  if (run.charset == Charset::kUtf8) {
    ok = DecodedLines(run, reader, measure.width, out, pass, &longer_line, error);
  } else {
    ok = pass.LinesOf(reader, measure.width, &longer_line);
  }
  if (longer_line != 0)
    *error = run.shown_source + ": changed while it was being built (line " +
             std::to_string(longer_line) + " is longer than measured)";
  if (ok && !reader.status().ok()) {
    *error = run.shown_source + ": " + reader.status().problem;
    ok = false;
  }
  (void)run.pc.files().Close(handle);
  if (ok) ok = pass.End();
  if (!ok && error->empty())
    *error = pass.error().empty() && out ? out->error() : run.shown_source + ": " + pass.error();
  return ok;
}

// BOOKMARKS=KEEP: the new entry's bookmark from the old index.
IndexRecord WithKeptBookmark(const BuildRun& run, KeptBookmarks& kept, IndexRecord record) {
  if (KeepBookmarksAsked(run.config.BOOKMARKS)) record.Bookmark = kept.BookmarkFor(record);
  return record;
}

// What became of the old bookmarks, and a value of BOOKMARKS that asks
// for nothing this builder knows.
void ReportKeptBookmarks(BuildRun& run, const KeptBookmarks& kept) {
  const std::string& value = run.config.BOOKMARKS;
  if (!KeepBookmarksAsked(value)) {
    if (!value.empty() && value != "RESET")
      run.pc.Report("TAL_CRE: TALEMO.CFG: warning: BOOKMARKS=" + ReportText(value) +
                    " is neither KEEP nor RESET: every bookmark is reset to 1");
    return;
  }
  const std::string index = run.Shown(".NDX");
  if (!kept.problem().empty())
    run.pc.Report("TAL_CRE: " + index + ": warning: the old index " + kept.problem() +
                  ": every bookmark is reset to 1");
  for (const std::string& line : kept.Dropped())
    run.pc.Report("TAL_CRE: " + index + ": warning: " + line);
  run.pc.Report("TAL_CRE: " + index + ": " + std::to_string(kept.carried()) +
                (kept.carried() == 1 ? " bookmark" : " bookmarks") + " carried over");
}

// A description from the command line as the index stores it: in code
// page 437, which every reader of the field takes it for, so a UTF-8 one
// is converted as the source's lines are. What it loses is said: a
// character without a glyph, bytes that are no UTF-8 (kept as they are),
// and what the field has no room for.
std::string DescriptionAsStored(const BuildRun& run, std::string given) {
  const std::string warning = "TAL_CRE: " + run.Shown(".NDX") + ": warning: the description";
  std::string description = std::move(given);
  if (run.charset == Charset::kUtf8) {
    std::string decoded;
    std::vector<UnmappedCharacter> unmapped;
    DecodeFault fault;
    if (DecodeSourceLine(description, &decoded, &unmapped, &fault)) {
      description = std::move(decoded);
      std::vector<char32_t> said;
      for (const UnmappedCharacter& u : unmapped) {
        if (std::find(said.begin(), said.end(), u.cp) != said.end()) continue;
        said.push_back(u.cp);
        run.pc.Report(warning + "'s " + CodePointName(u.cp) +
                      " has no code-page-437 glyph: it is stored as '" +
                      std::string(1, static_cast<char>(u.shown)) + "'");
      }
    } else {
      run.pc.Report(warning + " is read as UTF-8, but its bytes " + fault.bytes + " at column " +
                    std::to_string(fault.column) +
                    " are no UTF-8: it is stored byte for byte, as code page 437");
    }
  }
  // The index keeps the first 32 bytes; the rest would vanish unseen.
  if (description.size() > index_layout::kDescriptionWidth) {
    description.resize(index_layout::kDescriptionWidth);
    run.pc.Report(warning + " is cut to the " + std::to_string(index_layout::kDescriptionWidth) +
                  " bytes the index holds: \"" + ReportText(description) + "\"");
  }
  return description;
}

// --install: the database just built onto the user's shelf; false after
// a line that says why not.
bool Install(BuildRun& run) {
  std::string installed, problem;
  const std::string stem = run.index_name.substr(0, run.index_name.size() - 4);
  if (!InstallOnShelf(run.pc, stem, &installed, &problem)) {
    run.pc.Report("TAL_CRE: not installed: " + problem);
    return false;
  }
  run.pc.Report("TAL_CRE: installed on the shelf: " + installed);
  return true;
}

}  // namespace

// The steps of a build in their documented order, each a few lines.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
int TalCreMain(Platform& pc, const std::vector<std::string>& args) {
  BuildOptions options;
  std::string error;
  if (!ParseBuildOptions(args, &options, &error)) {
    pc.Report("TAL_CRE: " + error + " (see TAL_CRE --help)");
    return cre_status::kUsage;
  }
  if (options.help) {
    pc.Report(BuilderUsage(ConfigurationFileWords(ConfigurationFile(pc))));
    return cre_status::kBuilt;
  }
  if (options.version) {
    pc.Report("TAL_CRE (Talemo) " TALEMO_VERSION);
    return cre_status::kBuilt;
  }

  Charset charset = Charset::kCp437;
  if (options.charset && !ParseCharset(*options.charset, &charset)) {
    pc.Report("TAL_CRE: unknown character set " + ReportText(*options.charset) +
              " (CP437 or UTF-8; see TAL_CRE --help)");
    return cre_status::kUsage;
  }

  BuildRun run(pc);
  // A check writes nothing, not even to the screen: its findings are lines
  // on standard error.
  run.check_only = options.check;
  run.scripted = !pc.Interactive() || run.check_only;

  // The name and the cursor.
  if (!run.scripted) HideCursor(pc);
  run.database = options.database;
  run.name = run.database.dos;
  run.cursor_row = pc.video().CursorRow() + 1;
  run.cursor_column = pc.video().CursorColumn() + 1;
  if (const std::string fault = DatabaseNameFault(run.database, "TAL_CRE"); !fault.empty()) {
    pc.speaker().Bell();
    pc.Report("TAL_CRE: " + fault);
    RestoreCursor(run);
    return cre_status::kUsage;
  }
  NameFiles(run);
  run.shown_source = run.Shown(".UPD");

  // The source must exist before anything is changed.
  if (!FileExists(pc, run.source_name)) {
    pc.speaker().Bell();
    pc.Report("TAL_CRE: " + run.shown_source + ": file not found");
    RestoreCursor(run);
    return run.check_only ? cre_status::kCheckUnreadable : cre_status::kUsage;
  }

  // A build killed while it put its files in place is finished first: its
  // database is the one whose bookmarks are kept.
  if (!run.check_only) (void)FinishInterruptedBuild(pc.files(), run.name);
  // The old database's bookmarks are read first, for BOOKMARKS=KEEP, whose
  // value is only known once the configuration has been read below.
  KeptBookmarks kept;
  kept.Read(pc.files(), run.index_name);

  // Messages, configuration, colours; both files are looked for in the
  // database's own directory right after the current one.
  LoadMessages(pc, run.messages, "TALEMO.MSG", run.directory);
  run.config_file = ReadConfiguration(pc, "", run.config, run.screen.cells, run.directory);
  run.charset = options.charset ? charset : run.config.CHARSET;
  bool valid = true;
  const bool utf8_window_end =
      run.charset == Charset::kCp437 && LooksLikeUtf8(run.config.WDW_END, &valid) && valid;
  run.config.WDW_END = WindowEndAsRead(run.config.WDW_END, run.charset);
  MakeScreenColours(run.screen, run.config);
  if (!run.scripted) SetBorderColor(pc, run.config.B_IDX);
  Progress(run, "configuration: " + ConfigurationFileWords(run.config_file) + "; source in " +
                    (run.charset == Charset::kUtf8 ? "UTF-8" : "code page 437"));

  // Measuring: the first pass over the source finds its lines and width.
  SourceCheck check(run.config.TKD_LFT, run.config.TKD_RGT, run.config.SKD_LFT, run.config.SKD_RGT);
  DrawMainWindow(run);
  ShowMeasuringBox(run);
  SourceMeasure measure;
  if (!MeasureSource(run, check, &measure, &error)) return Stop(run, nullptr, error);
  // Nothing of the old database survives the build, but it stays whole
  // until the new one is: the new files are made apart and replace the old
  // ones together at the end, so a build that fails or is killed leaves
  // the old database as it was.
  StagedBuild staged(pc.files(), run.name);
  if (!run.check_only) {
    for (const std::string& left : RemoveAbandonedBuilds(pc.files(), run.name))
      Progress(run, "removed " + left + ", left by a build that was cut short");
    if (!staged.Begin(&error)) return Stop(run, nullptr, error);
    run.staged_text = staged.Staged(".DB");
    run.staged_archive = staged.Staged(".DBC");
  }
  Progress(run, "",
           run.shown_source + ": " + std::to_string(measure.lines) + " lines, width " +
               std::to_string(measure.width));
  if (!run.scripted) WaitTicks(pc, 36);

  // Building: the second pass writes the entries, their text and keys.
  DrawMainWindow(run);
  OutputFiles out(pc, run.index_name, run.text_name, run.key_name);
  if (!run.check_only) {
    out.WriteUnder(staged.Staged(".NDX"), run.staged_text, staged.Staged(".KEY"));
    out.KeepReplacedIn(staged.Staged(".CHR"));
  }
  SourceSyntax syntax{run.config.TKD_LFT, run.config.TKD_RGT, run.config.SKD_LFT,
                      run.config.SKD_RGT, run.config.WDW_END};
  PassSink sink{
      run.check_only ? nullptr : &out,
      [&](const IndexRecord& record) {
        return run.check_only || out.AppendEntry(WithKeptBookmark(run, kept, record));
      },
      [&](const KeyRecord& record) { return run.check_only || out.AddKey(record); },
      [&](std::string_view title) { ShowTitle(run, title); },
  };
  SourcePass pass(syntax, measure.lines, measure.last_is_marker, std::move(sink), &check);
  if (!BuildPass(run, measure, run.check_only ? nullptr : &out, pass, &error))
    return Stop(run, run.check_only ? nullptr : &out, error);
  // One anchor's window may well run to the end; with more, each cuts the
  // one before short.
  if (pass.anchors() > 1 && pass.window_end_lines() == 0 && !run.config.WDW_END.empty() &&
      run.config.WDW_END != kEntryMarker)
    check.NoWindowEnd(pass.first_anchor_line(), run.config.WDW_END, utf8_window_end);
  if (pass.anchors() > 0 && run.config.WDW_END.empty())
    check.EmptyWindowEnd(pass.first_anchor_line());
  check.End();
  if (run.check_only) {
    ReportFindings(run, check);
    return check.warnings() == 0 ? cre_status::kCheckClean : cre_status::kCheckFound;
  }
  if (options.strict && check.warnings() > 0) {
    ReportFindings(run, check);
    return Stop(run, &out,
                run.shown_source + ": " + std::to_string(check.warnings()) +
                    " warnings and --strict: no database is written");
  }

  // The description.
  std::string description;
  if (options.description) {
    description = DescriptionAsStored(run, Trimmed(*options.description));
  } else if (!run.scripted) {
    description = AskDescription(run);
  }

  // The trailer, and the old file goes.
  if (!out.Finish(MakeTrailer(measure.width, description)) ||
      !out.WriteReplacedFile(pass.text_lines()))
    return Stop(run, &out, out.error());
  DeleteFile(pc, run.old_name);
  Progress(run, "",
           run.Shown(".NDX") + ": " + std::to_string(pass.entries()) + " entries; " +
               run.Shown(".DB") + ": " + std::to_string(pass.text_lines()) + " lines");
  ReportKeptBookmarks(run, kept);

  // The key file, sorted, only when anchors and links met.
  if (!run.scripted) HideCursor(pc);
  if (pass.anchor_seen() && pass.link_seen() && pass.key_written()) {
    DrawMainWindow(run);
    ShowFileBox(run, run.messages[cre_msg::kSorting], ".KEY");
    if (!out.WriteKeyFile()) return Stop(run, &out, out.error());
    Progress(run, "", run.Shown(".KEY") + ": " + std::to_string(pass.keys()) + " keys");
  }

  // Packing.
  int status = cre_status::kBuilt;
  if (PackingAsked(run.config.COMPRESSION)) status = PackTextFile(run);
  if (!staged.Commit(&error)) return Stop(run, &out, error);
  ReportFindings(run, check);

  // The cursor goes back where the run found it.
  RestoreCursor(run);
  if (options.install && !Install(run)) return cre_status::kNotInstalled;
  return status;
}

}  // namespace talemo
