// The viewer's start-up: command tail, TALEMO.TMP and the database files.
#include "viewer/startup.h"

#include <algorithm>
#include <array>

#include "authoring/text_cut_short.h"
#include "database/database_opening.h"
#include "database/record_files.h"
#include "dialog/file_notice.h"
#include "dialog/startup_file.h"
#include "platform/capitals.h"
#include "primitives/disk_tests.h"
#include "primitives/text_fields.h"

namespace talemo {
namespace {

// Turns the command tail into run settings, reads the start-up parameters and opens the database's
// files. The tail must be cut first, since ReadStartupFile builds its path from ParamDir and
// OpenDatabase its names from WorkName. A parameter, index or text file that cannot be used ends
// the program with a notice and exit code 1, while the key file may be absent.
constexpr std::string_view kParamFile = "TALEMO.TMP";
constexpr int kFieldCount = 5;

// Callers rely on this not returning: the code after a call takes the file as opened and read.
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
  // A tail of blanks alone has no first other character, so its whole length is erased and it
  // becomes empty.
  tail.erase(0, tail.find_first_not_of(' ') == std::string::npos ? tail.size()
                                                                 : tail.find_first_not_of(' '));
  return capitals ? Capitals(tail) : tail;
}

void TakeCommandTail(RunSettings& run, const std::vector<std::string>& args) {
  // Cut in the case as typed, so the file names and the directory keep it; only the title is put
  // in capitals.
  CutCommandTail(run, ViewerCommandTail(args, false));
  run.ListTitle = Capitals(run.ListTitle);
}

void CutCommandTail(RunSettings& run, std::string_view tail) {
  std::array<std::string, kFieldCount> fields;
  int position = 1;
  // One position runs through all five calls, so the second field must be cut too, though it is
  // not kept: the directory is the third.
  for (std::string& field : fields) field = NextWord(position, tail, "/");
  run.WorkName = fields[0];
  run.ParamDir = fields[2];
  run.ListTitle = fields[3];
  run.HomeName = fields[4];
}

void ReadStartupFile(Platform& pc, RunSettings& run) {
  // Joined as it stands, so ParamDir must end with its own separator.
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
  const WorkingSetFiles work = WorkingSetOf(run.WorkName);
  const std::string& key_name = work.keys;
  // Stays 0 when the key file is absent or cannot be opened or measured, and the start goes on.
  db.KeyCount = 0;
  if (HostFileExists(pc, key_name)) {
    int64_t size = 0;
    if (pc.files().Open(key_name, OpenMode::kRead, &db.key_file) == 0 &&
        pc.files().Size(db.key_file, &size) == 0) {
      // The division drops a partial last record, and the limit is applied in 64 bits before the
      // value is narrowed to int.
      db.KeyCount = static_cast<int>(
          std::min<int64_t>(size / static_cast<int64_t>(key_layout::kRecordSize), kMaxKeyRecords));
    }
  }

  const std::string& index_name = work.index;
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
  // Follows the index, because counting the text's lines needs the width W from its trailer.
  db.text_file = OpenOrEnd(pc, work.text, text_size);
  int64_t text_lines = 0;
  (void)CountTextLines(pc.files(), db.text_file, db.W, &text_lines);
  ReportTextCutShort(pc, work.text,
                     CheckEntriesInText(pc.files(), db.index_file, db.EntryCount, text_lines));
}

}  // namespace talemo
