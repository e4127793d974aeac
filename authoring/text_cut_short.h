// The warning that a database's text file ends before the lines its
// entries name (a copy or an unpack broken off), in the one wording that
// the viewer at its start and TALEMO -K both give it.
#pragma once

#include <string_view>

#include "database/record_files.h"
#include "platform/platform.h"

namespace talemo {

// Reports what `check` (CheckEntriesInText over `text_file`) found, as
// "FILE: warning: PROBLEM", FILE being where the text's bytes really are:
// the starter hands the viewer its text by a link. Nothing is said when
// all is well, nor when the index could not be read (an error number):
// the line would then name a fault of the text it has not seen.
void ReportTextCutShort(Platform& pc, std::string_view text_file, const DbResult& check);

}  // namespace talemo
