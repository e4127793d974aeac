// Reads of the viewer's open database files by record and line number,
// through the database's record readers; a failed read shows as blanks.
#include "viewer/viewer_files.h"

#include "database/record_files.h"

namespace talemo {
namespace {

void CloseIfOpen(DosFiles& files, DosHandle& handle) {
  if (handle == kNoHandle) return;
  (void)files.Close(handle);  // nothing is left to do about a failed close
  handle = kNoHandle;
}

}  // namespace

Viewer::~Viewer() {
  DosFiles& files = pc.files();
  CloseIfOpen(files, index_file);
  CloseIfOpen(files, key_file);
  CloseIfOpen(files, text_file);
}

void ReadIndexRecord(Viewer& v, int n) {
  IndexRecord record;
  if (!ReadIndexRecord(v.pc.files(), v.index_file, n, &record).ok()) {
    record = IndexRecord{std::string(index_layout::kTitleWidth, ' '), 0, 0, 0, 0};
  }
  v.record = std::move(record);
}

void ReadTextLine(Viewer& v, int32_t line, std::string& out) {
  // What cannot be read stays blank; the viewer does not check that a
  // document's lines lie inside the text file.
  (void)ReadTextLine(v.pc.files(), v.text_file, v.W, int64_t{line} + 1, &out);
}

}  // namespace talemo
