// The viewer's start-up: the command tail's five fields, the start-up
// parameter file TALEMO.TMP and the database files it opens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "viewer/run_settings.h"
#include "viewer/viewer_database.h"

namespace talemo {

// The command tail as the system hands it over: the arguments joined by
// single blanks, leading blanks removed, a to z in capitals (left as they
// are without `capitals`).
std::string ViewerCommandTail(const std::vector<std::string>& args, bool capitals = true);

// The tail's fields as the viewer takes them: the names of files are host
// paths, whose letters keep their case (a capital turned from a small
// letter could name another directory beside the one meant, /proj and
// /PROJ); the list title is in capitals, as the tail gives it.
void TakeCommandTail(RunSettings& run, const std::vector<std::string>& args);

// Cuts the tail into WorkName, (unused), ParamDir, ListTitle, HomeName;
// missing fields are empty.
void CutCommandTail(RunSettings& run, std::string_view tail);

// ParamDir + "TALEMO.TMP" into run.params; a missing, unreadable or short
// file shows its name followed by " ?" and ends the program.
void ReadStartupFile(Platform& pc, RunSettings& run);

// Opens the key file (when there is one), the index file and the text
// file, and takes EntryCount, KeyCount and W. A missing or unreadable
// index or text file, or an index shorter than one record, shows the
// file's name followed by " ?" and ends the program.
void OpenDatabase(Platform& pc, const RunSettings& run, ViewerDatabase& db);

}  // namespace talemo
