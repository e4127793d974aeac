// What the fuzz targets share: a private scratch directory that is the
// current directory of the whole fuzzing process, a small database built
// there once by the builder with the start-up files of every program, and
// runs of the viewer and the updater over it on the headless PC. A target
// replaces one file by the fuzzer's bytes and puts the others back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/headless.h"

namespace talemo::fuzzing {

// Makes the scratch directory and enters it (once; removed at exit).
void EnterScratchDirectory();

void WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& name);

// The database DB (DB.UPD, DB.NDX, DB.DB, DB.KEY), the message and
// configuration files and TALEMO.TMP, as the builder made them.
const std::map<std::string, std::string>& Pristine();
// Every pristine file back in place (and the viewer's text file "DB"),
// then `name` replaced by `bytes` when a name is given.
void LayDatabase(const std::string& name = "", std::string_view bytes = {});

// The viewer over the laid files, walked through its list, documents,
// links, printing and searches by a fixed key script.
void RunViewer();
// The updater over the laid files, scripted.
void RunUpdater();
// The database with `name` replaced by the fuzzer's bytes, through the
// updater and then (laid afresh) through the viewer.
void RunUpdaterAndViewer(const std::string& name, const uint8_t* data, size_t size);

}  // namespace talemo::fuzzing
