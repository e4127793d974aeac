// The warning of a text file shorter than its index says.
#include "authoring/text_cut_short.h"

#include <string>

#include "authoring/database_name.h"
#include "dialog/file_notice.h"

namespace talemo {

void ReportTextCutShort(Platform& pc, std::string_view text_file, const DbResult& check) {
  if (check.ok() || check.error != 0) return;
  std::string shown;
  if (pc.files().RealPath(text_file, &shown) != 0) shown = text_file;
  pc.Report(ShownPath(shown) + ": warning: " + ReportText(check.problem));
}

}  // namespace talemo
