// First pass over the source file.
#include "builder/measuring.h"

#include "builder/build_screen.h"
#include "builder/source_pass.h"
#include "builder/source_reader.h"
#include "database/records.h"
#include "dialog/file_notice.h"
#include "platform/dos_error.h"

namespace talemo {

bool MeasureSource(BuildRun& run, SourceMeasure* measure, std::string* error) {
  DosFiles& files = run.pc.files();
  DosHandle handle = kNoHandle;
  if (int e = files.Open(run.source_name, OpenMode::kRead, &handle)) {
    *error = ReportText(run.source_name) + ": cannot be opened: " + DosErrorText(e);
    return false;
  }
  SourceReader reader(files, handle);
  std::string_view line;
  int64_t length = 0, longest = 0;
  bool ok = true;
  while (reader.Next(line, length)) {
    ++measure->lines;
    measure->last_is_marker = IsEntryMarker(line);
    if (length > text_layout::kMaxWidth) {
      *error = ReportText(run.source_name) + ": line " + std::to_string(measure->lines) +
               " is " + std::to_string(length) + " characters long; a database line holds at most " +
               std::to_string(text_layout::kMaxWidth);
      ok = false;
      break;
    }
    if (length > longest) {
      longest = length;
      ShowLongest(run, longest);
    }
  }
  if (ok && !reader.status().ok()) {
    *error = ReportText(run.source_name) + ": " + reader.status().problem;
    ok = false;
  }
  (void)files.Close(handle);
  measure->width = static_cast<int>(longest);
  return ok;
}

}  // namespace talemo
