// The viewer's start-up: command tail, TALEMO.TMP and the database files.
#include "viewer/startup.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "database/database_opening.h"
#include "database/record_files.h"
#include "dialog/file_notice.h"
#include "platform/capitals.h"
#include "primitives/disk_tests.h"
#include "primitives/text_fields.h"

namespace talemo {
namespace {

constexpr std::string_view kParamFile = "TALEMO.TMP";
constexpr int kFieldCount = 5;

// The value of a number field as the run time's number input reads it: an
// optional sign and the digits that follow; anything else ends it, so a
// field that is not a number reads as 0.
int NumberValue(std::string_view field) {
  std::size_t i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  long long value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  }
  return static_cast<int>(negative ? -value : value);
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over one line end (CR LF, LF or a lone CR) at `pos`.
void SkipLineEnd(std::string_view s, std::size_t& pos) {
  if (pos < s.size() && s[pos] == '\r') ++pos;
  if (pos < s.size() && s[pos] == '\n') ++pos;
}

// The next whole line from `pos` on, without its line end.
std::string NextLine(std::string_view s, std::size_t& pos) {
  std::size_t end = pos;
  while (end < s.size() && !IsLineEnd(s[end])) ++end;
  std::string line(s.substr(pos, end - pos));
  pos = end;
  SkipLineEnd(s, pos);
  return line;
}

[[noreturn]] void EndOnFile(Platform& pc, std::string_view name, std::string_view problem) {
  ShowMissingFileNotice(pc, name, problem);
  pc.Exit(1);
}

// Opens `name` for reading and takes its size; ends the program when that
// fails.
DosHandle OpenOrEnd(Platform& pc, const std::string& name, int64_t& size) {
  DosHandle handle = kNoHandle;
  if (pc.files().Open(name, OpenMode::kRead, &handle) != 0) {
    EndOnFile(pc, name, "cannot be opened");
  }
  if (pc.files().Size(handle, &size) != 0) {
    (void)pc.files().Close(handle);
    EndOnFile(pc, name, "cannot be read");
  }
  return handle;
}

}  // namespace

std::string ViewerCommandTail(const std::vector<std::string>& args, bool capitals) {
  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) tail.push_back(' ');
    tail += args[i];
  }
  tail.erase(0, tail.find_first_not_of(' ') == std::string::npos ? tail.size()
                                                                 : tail.find_first_not_of(' '));
  return capitals ? Capitals(tail) : tail;
}

void TakeCommandTail(RunSettings& run, const std::vector<std::string>& args) {
  CutCommandTail(run, ViewerCommandTail(args, false));
  run.ListTitle = Capitals(run.ListTitle);
}

void CutCommandTail(RunSettings& run, std::string_view tail) {
  std::array<std::string, kFieldCount> fields;
  int position = 1;
  for (std::string& field : fields) field = NextWord(position, tail, "/");
  run.WorkName = fields[0];
  run.ParamDir = fields[2];
  run.ListTitle = fields[3];
  run.HomeName = fields[4];
}

namespace {

// One NAME=value line of the settings that follow the numbers and lines.
void TakeLaterSetting(const std::string& line, StartupParams& p) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  const std::string name = line.substr(0, equals);
  const std::string value = line.substr(equals + 1);
  if (name == "SOUND") {
    p.sound = value != "OFF";
  } else if (name == "TOPIC") {
    p.topic = value;
  } else if (name == "ENTRY") {
    p.entry = std::max(0, std::atoi(value.c_str()));
  } else if (name == "LINE") {
    p.line = std::max(1, std::atoi(value.c_str()));
  } else if (name == "PICK") {
    p.pick_title = value;
  } else if (name == "START") {
    p.start_directory = value;
  } else if (name == "CHARSET") {
    p.export_utf8 = value == "UTF-8";
  } else if (name == "LINE_ENDS") {
    p.export_lf = value == "LF";
  } else if (name == "SCREEN") {
    p.fit_screen = value == "FIT";
  }
}

}  // namespace

bool ParseStartupParams(std::string_view s, StartupParams& p) {
  std::array<int*, 26> numbers = {
      &p.AutoScrollSeconds, &p.ListBorder,         &p.DocBorder,        &p.IdleMinutes,
      &p.MouseScreenMask,   &p.MouseCursorMask,    &p.ListColour,       &p.EntryColour,
      &p.CurrentColour,     &p.BarTextColour,      &p.ArrowColour,      &p.FrameColour,
      &p.TextColour,        &p.DialogColour,       &p.ScrollFillColour, &p.TitleMarkColour,
      &p.LinkColour,        &p.SelectedLinkColour, &p.PositionColour,   &p.GlyphColour,
      &p.InfoColour,        &p.BarColour,          &p.NoteColour,       &p.DocColour,
      &p.LinkOpenChar,      &p.LinkCloseChar};
  std::size_t pos = 0;
  for (int* number : numbers) {
    while (pos < s.size() && (s[pos] == ' ' || IsLineEnd(s[pos]))) ++pos;
    if (pos >= s.size()) return false;
    std::size_t end = pos;
    while (end < s.size() && s[end] != ',' && s[end] != ' ' && !IsLineEnd(s[end])) ++end;
    *number = NumberValue(s.substr(pos, end - pos));
    pos = end;
    // A number ended by blanks may still be followed by its comma or line
    // end; either belongs to this number, not to the next field.
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos < s.size() && s[pos] == ',') {
      ++pos;
    } else {
      SkipLineEnd(s, pos);
    }
  }
  p.InfoLine1 = NextLine(s, pos);
  p.InfoLine2 = NextLine(s, pos);
  p.SaverCommand = NextLine(s, pos);
  // The idle time is minutes of 0 to 60, as the IDLE setting is brought
  // into; 60 times a larger number would not even fit the countdown.
  p.IdleMinutes = p.IdleMinutes > 60 ? 60 : p.IdleMinutes < 0 ? 5 : p.IdleMinutes;
  // Settings added since the file's original form; a name this viewer
  // does not know belongs to a later starter and is passed over.
  while (pos < s.size()) TakeLaterSetting(NextLine(s, pos), p);
  return true;
}

void ReadStartupFile(Platform& pc, RunSettings& run) {
  const std::string name = run.ParamDir + std::string(kParamFile);
  std::string content;
  if (!HostFileExists(pc, name)) EndOnFile(pc, name, "start-up parameter file not found");
  if (ReadWholeFile(pc.files(), name, &content) != 0) {
    EndOnFile(pc, name, "start-up parameter file cannot be read");
  }
  if (!ParseStartupParams(content, run.params)) {
    EndOnFile(pc, name, "start-up parameter file holds fewer than 26 numbers");
  }
}

void OpenDatabase(Platform& pc, const RunSettings& run, ViewerDatabase& db) {
  const std::string key_name = run.WorkName + ".KEY";
  db.KeyCount = 0;
  if (HostFileExists(pc, key_name)) {
    int64_t size = 0;
    if (pc.files().Open(key_name, OpenMode::kRead, &db.key_file) == 0 &&
        pc.files().Size(db.key_file, &size) == 0) {
      db.KeyCount = static_cast<int>(
          std::min<int64_t>(size / static_cast<int64_t>(key_layout::kRecordSize), kMaxKeyRecords));
    }
  }

  const std::string index_name = run.WorkName + ".NDX";
  // An index whose last record is no trailer (a build cut short before it)
  // would show every line shifted: it is refused, as the updater does.
  IndexTrailer trailer;
  const IndexOpening opening =
      OpenIndexFile(pc.files(), index_name, IndexCheck::kTrailer, &db.index_file, &trailer);
  if (opening.open_error != 0) EndOnFile(pc, index_name, "cannot be opened");
  if (!opening.ok()) EndOnFile(pc, index_name, opening.shape.problem);
  db.EntryCount = static_cast<int>(std::min<int64_t>(trailer.entries, kMaxEntries));
  db.W = trailer.width;
  db.line_buffer.assign(static_cast<std::size_t>(db.W), ' ');

  int64_t text_size = 0;
  db.text_file = OpenOrEnd(pc, run.WorkName, text_size);
}

}  // namespace talemo
