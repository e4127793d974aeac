// The viewer's start-up: command tail, TALEMO.TMP and the database files.
#include "viewer/startup.h"

#include <algorithm>
#include <array>

#include "database/record_files.h"
#include "dialog/file_notice.h"
#include "dialog/startup_file.h"
#include "primitives/disk_tests.h"
#include "primitives/text_fields.h"

namespace talemo {
namespace {

constexpr std::string_view kParamFile = "TALEMO.TMP";
constexpr int kFieldCount = 5;

[[noreturn]] void EndOnFile(Viewer& v, std::string_view name, std::string_view problem) {
  ShowMissingFileNotice(v.pc, name, problem);
  v.pc.Exit(1);
}

// Opens `name` for reading and takes its size; ends the program when that
// fails.
DosHandle OpenOrEnd(Viewer& v, const std::string& name, int64_t& size) {
  DosHandle handle = kNoHandle;
  if (v.pc.files().Open(name, OpenMode::kRead, &handle) != 0) {
    EndOnFile(v, name, "cannot be opened");
  }
  if (v.pc.files().Size(handle, &size) != 0) {
    (void)v.pc.files().Close(handle);
    EndOnFile(v, name, "cannot be read");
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
  for (char& c : tail) {
    if (capitals && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

void TakeCommandTail(Viewer& v, const std::vector<std::string>& args) {
  CutCommandTail(v, ViewerCommandTail(args, false));
  for (char& c : v.run.ListTitle) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void CutCommandTail(Viewer& v, std::string_view tail) {
  std::array<std::string, kFieldCount> fields;
  int position = 1;
  for (std::string& field : fields) field = NextWord(position, tail, "/");
  v.run.WorkName = fields[0];
  v.run.ParamDir = fields[2];
  v.run.ListTitle = fields[3];
  v.run.HomeName = fields[4];
}

void ReadStartupFile(Viewer& v) {
  const std::string name = v.run.ParamDir + std::string(kParamFile);
  std::string content;
  if (!HostFileExists(v.pc, name)) EndOnFile(v, name, "start-up parameter file not found");
  if (ReadWholeFile(v.pc.files(), name, &content) != 0) {
    EndOnFile(v, name, "start-up parameter file cannot be read");
  }
  if (!ParseStartupParams(content, v.run.params)) {
    EndOnFile(v, name, "start-up parameter file holds fewer than 26 numbers");
  }
}

void OpenDatabase(Viewer& v) {
  const std::string key_name = v.run.WorkName + ".KEY";
  v.db.KeyCount = 0;
  if (HostFileExists(v.pc, key_name)) {
    int64_t size = 0;
    if (v.pc.files().Open(key_name, OpenMode::kRead, &v.db.key_file) == 0 &&
        v.pc.files().Size(v.db.key_file, &size) == 0) {
      v.db.KeyCount = static_cast<int>(
          std::min<int64_t>(size / static_cast<int64_t>(key_layout::kRecordSize), kMaxKeyRecords));
    }
  }

  const std::string index_name = v.run.WorkName + ".NDX";
  int64_t index_size = 0;
  v.db.index_file = OpenOrEnd(v, index_name, index_size);
  // An index whose last record is no trailer (a build cut short before it)
  // would show every line shifted: it is refused, as the updater does.
  IndexTrailer trailer;
  if (DbResult r = ReadIndexTrailer(v.pc.files(), v.db.index_file, &trailer); !r.ok()) {
    EndOnFile(v, index_name, r.problem);
  }
  v.db.EntryCount = static_cast<int>(std::min<int64_t>(trailer.entries, kMaxEntries));
  v.db.W = trailer.width;
  v.db.line_buffer.assign(static_cast<std::size_t>(v.db.W), ' ');

  int64_t text_size = 0;
  v.db.text_file = OpenOrEnd(v, v.run.WorkName, text_size);
}

}  // namespace talemo
