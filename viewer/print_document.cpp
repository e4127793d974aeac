// PrintDocument: the printer's page layout and the export file.
#include "viewer/print_document.h"

#include <algorithm>

#include "database/database_opening.h"
#include "database/replaced_characters.h"
#include "database/source_charset.h"
#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "dialog/window.h"
#include "platform/cp437.h"
#include "primitives/keyboard_mouse_printer.h"
#include "primitives/video_output.h"
#include "viewer/help.h"
#include "viewer/viewer_files.h"

namespace talemo {
namespace {

constexpr int kFirstPageLine = 4;
constexpr int kPageEndLine = 62;
// A form feed without a line end, then a line that holds a line feed.
constexpr std::string_view kPageBreak = "\x0c\x0a\x0d\x0a";

struct LineRange {
  int32_t first = 1;  // 1-based text-file line
  int count = 0;
};

LineRange RangeOfLevel(const WindowStack& windows, const ListState& list,
                       const NestedLevels& nested) {
  if (windows.Level() <= kDocumentLevel) return {list.record.FirstLine, list.record.LineCount};
  const LevelTable& table = nested.LevelTables[windows.Level()];
  return {table.WindowStart - 1, table.WindowLineCount};
}

std::string Trimmed(const std::string& line) {
  const auto end = line.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

void PrintToPrinter(Platform& pc, const ViewerDatabase& db, const LineRange& range) {
  Printer& printer = pc.printer();
  if (PrinterStatus(pc) != 0) {
    pc.speaker().Bell();
    return;
  }
  int page_line = kFirstPageLine;
  bool ok = printer.Write("\r\n") && printer.Write(std::string(78, '-') + "\r\n");
  std::string line;
  for (int i = 0; ok && i < range.count; ++i) {
    ReadTextLine(pc, db, range.first - 1 + i, line);
    if (PrinterStatus(pc) != 0) {
      ok = false;
      break;
    }
    ok = printer.Write(Trimmed(line) + "\r\n");
    if (ok && ++page_line == kPageEndLine) {
      page_line = kFirstPageLine;
      ok = printer.Write(kPageBreak);
    }
  }
  // What was printed stays printed; a printer that stopped, or a job that
  // never reached it, gets the bell.
  const bool delivered = printer.EndJob();
  if (!ok || !delivered) pc.speaker().Bell();
}

// The database's own files must never be replaced by an export.
// Compared where the bytes really are: the working set is links into the
// database's own folder, so its files can be named by a path of their own
// or through another link, and replacing one would spoil the database.
bool IsDatabaseFile(Platform& pc, const RunSettings& run, const std::string& name) {
  DosFiles& files = pc.files();
  std::string target;
  if (files.RealPath(name, &target) != 0) return false;
  const WorkingSetFiles set = WorkingSetOf(run.WorkName);
  const std::string own[] = {set.text, set.index, set.keys, set.replaced,
                             run.HomeName.empty() ? std::string() : run.HomeName + ".NDX"};
  for (const std::string& each : own) {
    std::string real;
    if (!each.empty() && files.RealPath(each, &real) == 0 && real == target) return true;
  }
  return false;
}

// False when the file could not be created or written completely.
bool WriteExport(Platform& pc, const RunSettings& run, const ViewerDatabase& db,
                 const std::string& name, const LineRange& range) {
  DosFiles& files = pc.files();
  std::string path;
  if (files.HostPath(name, &path) != 0 || IsDatabaseFile(pc, run, name)) return false;
  DosHandle handle = kNoHandle;
  // The user's own name, so an existing file is replaced; but never
  // through a link that someone else could have planted.
  if (files.CreateOutput(name, 0, &handle) != 0) return false;
  bool ok = true;
  std::string line, out;
  const std::string_view line_end = LineEndOf(run.params.settings.LINE_ENDS);
  // In UTF-8 the characters the builder showed by a stand-in come back,
  // when the database has them kept and they fit its text.
  ReplacedCharacters replaced;
  int64_t text_size = 0;
  if (run.params.settings.CHARSET == Charset::kUtf8 && files.Size(db.text_file, &text_size) == 0 &&
      db.W > 0 && (!replaced.Read(files, run.WorkName + ".CHR", db.W, text_size / db.W).ok()))
    replaced = ReplacedCharacters();
  for (int i = 0; ok && i < range.count; ++i) {
    ReadTextLine(pc, db, range.first - 1 + i, line);
    const std::span<const ReplacedCharacter> here = replaced.OfLine(range.first + i);
    const std::string trimmed = Trimmed(line);
    std::string_view kept = trimmed;
    if (!here.empty() && replaced.Matches(range.first + i, line).ok()) {
      if (kept.size() < static_cast<std::size_t>(here.back().column))
        kept = std::string_view(line).substr(0, static_cast<std::size_t>(here.back().column));
      EncodeRestoredLine(kept, here, &out);
    } else if (run.params.settings.CHARSET == Charset::kUtf8) {
      EncodeSourceLine(kept, &out);
    } else {
      out = kept;
    }
    out += line_end;
    std::size_t done = 0;
    ok = files.Write(handle, out.data(), out.size(), &done) == 0 && done == out.size();
  }
  if (files.Close(handle) != 0) ok = false;
  return ok;
}

// The viewer runs in the database's directory (so that links find their
// batch files and pictures); a relative name the user types means the
// directory in which the user started TALEMO. The name is typed in the
// PC's characters and the host names its files in UTF-8: "café" must not
// become a name holding the byte 0x82.
std::string ExportName(const RunSettings& run, const std::string& typed_pc) {
  std::string typed = Cp437ToUtf8(typed_pc);
  const std::string& start = run.params.start_directory;
  const bool relative = !typed.empty() && typed[0] != '\\' && typed[0] != '/' &&
                        !(typed.size() >= 2 && typed[1] == ':');
  if (start.empty() || !relative) return typed;
  return start + (start.back() == '/' ? "" : "/") + typed;
}

void ExportToFileNamed(Platform& pc, const RunSettings& run, WindowStack& windows,
                       const ViewerDatabase& db, const LineRange& range,
                       const std::function<void()>& redraw_stack) {
  const std::string name =
      AskText(run.messages[msg::kExportPrompt], 20, pc, run, windows, redraw_stack);
  if (name.empty() || !WriteExport(pc, run, db, ExportName(run, name), range)) {
    ShowNotice(pc, run, windows, run.messages[msg::kCannotWrite], name);
  }
}

}  // namespace

void PrintDocument(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, const ListState& list, const NestedLevels& nested,
                   PrintTo destination, const std::function<void()>& redraw_stack) {
  const LineRange range = RangeOfLevel(windows, list, nested);
  if (destination == PrintTo::kFile) {
    ExportToFileNamed(pc, run, windows, db, range, redraw_stack);
  } else {
    PrintToPrinter(pc, db, range);
  }
}

}  // namespace talemo
