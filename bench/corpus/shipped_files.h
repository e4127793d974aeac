// The programs of this build and the files shipped beside them, for the
// benches that run them on a database of their own: the message files and
// TALEMO.CFG copied into a bench's directory, the database built there by
// TAL_CRE as a user builds one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bench {

// The source tree's data/ file `name`.
[[nodiscard]] std::filesystem::path ShippedFile(std::string_view name);

// The shipped `files` copied into `dir`, made first, over what is there.
void CopyShippedFiles(const std::filesystem::path& dir,
                      std::initializer_list<const char*> files = {"TALEMO.MSG", "TAL_OVL.MSG",
                                                                  "TALEMO.CFG"});

// TAL_CRE of this build making the database NAME from NAME.UPD in `dir`,
// with no input and all it says in dir/build.log; false, said on standard
// error with the log's name, when it fails.
[[nodiscard]] bool BuildDatabase(const std::filesystem::path& dir, const std::string& name,
                                 const std::string& description = "bench");

// The database BENCH of `bytes` of real text (WriteDatabaseSource's shape)
// built in `dir` with the shipped files; false, said on standard error,
// when no text is installed or the build fails.
[[nodiscard]] bool BuildRealTextDatabase(const std::filesystem::path& dir, uint64_t bytes);

}  // namespace bench
