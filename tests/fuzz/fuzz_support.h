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
#include <vector>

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

// Aborts, naming the line, when a report of `program` holds a byte that a
// terminal takes for a control (C0 but tab and line feed, DEL, C1 in
// UTF-8): reports go to standard error as they are.
void RequirePlainReports(const HeadlessPc& pc, const char* program);

// TAL_IMP with `import_args` and the database name OUT, from a directory
// without its last run's source or settings; man, when asked, renders the
// page file NAME as `renderings[NAME]` (each such file is made, empty).
// A source it writes is then built by TAL_CRE, which must accept it and
// find every anchor keyed, every link reaching a key and no marker in the
// text: the process aborts, naming what the builder said, when it does not.
void ImportAndBuild(std::vector<std::string> import_args,
                    const std::map<std::string, std::string>& renderings);

}  // namespace talemo::fuzzing
