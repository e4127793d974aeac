// Reads of the viewer's open database files by record and line number.
// A read beyond a file's end gives blanks (a damaged index or text file
// shows blank rows instead of stopping the viewer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/records.h"
#include "platform/platform.h"
#include "viewer/viewer_database.h"

namespace talemo {

// A line number from a damaged index or key file, far outside any text
// file, would overflow the window's line sums (first line + page + row).
// Lines past the file read as blanks anyway, so such a number is moved to
// where the sums stay in range and shows the same blanks. Reads of index
// records apply it to FirstLine.
int32_t SafeLineNumber(int32_t line);

// Reads index record n (from 1) into `current`, the current record.
void ReadIndexRecord(Platform& pc, const ViewerDatabase& db, int n, IndexRecord& current);
// Index records first .. first + count - 1 in one read, for scans over
// many entries; a record that cannot be read is blank.
std::vector<IndexRecord> ReadIndexRecords(Platform& pc, const ViewerDatabase& db, int first,
                                          int count);
// Reads 0-based text-file line `line` (the W bytes at line x W) into `out`,
// always W characters.
void ReadTextLine(Platform& pc, const ViewerDatabase& db, int32_t line, std::string& out);

}  // namespace talemo
