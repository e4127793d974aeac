// Copies of the shipped files, and builds with the TAL_CRE of this build.
#include "bench/corpus/shipped_files.h"

#include <cstdio>
#include <cstdlib>

#include "bench/corpus/real_text.h"

namespace bench {

std::filesystem::path ShippedFile(std::string_view name) {
  return std::filesystem::path(DATA_DIR) / name;
}

void CopyShippedFiles(const std::filesystem::path& dir, std::initializer_list<const char*> files) {
  std::filesystem::create_directories(dir);
  for (const char* file : files) {
    // Without overwrite_existing, copy_file throws when the file is already there, as on a second
    // run in the same directory.
    std::filesystem::copy_file(ShippedFile(file), dir / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

bool BuildDatabase(const std::filesystem::path& dir, const std::string& name,
                   const std::string& description) {
  // The cd comes first, so build.log lands in `dir` and a relative BIN_DIR would be looked up from
  // there; the single quotes keep a value with blanks in one argument.
  const std::string build = "cd '" + dir.string() + "' && '" BIN_DIR "/TAL_CRE' '" + name +
                            "' --description '" + description + "' </dev/null >build.log 2>&1";
  if (std::system(build.c_str()) == 0) return true;
  std::fprintf(stderr, "TAL_CRE failed to build %s (see %s)\n", name.c_str(),
               (dir / "build.log").c_str());
  return false;
}

bool BuildRealTextDatabase(const std::filesystem::path& dir, uint64_t bytes) {
  // This has to come first because it also makes `dir`, which the output stream of
  // WriteDatabaseSource would not create.
  CopyShippedFiles(dir);
  if (!WriteDatabaseSource((dir / "BENCH.UPD").string(), bytes)) {
    std::fprintf(stderr, "no real text installed\n");
    return false;
  }
  return BuildDatabase(dir, "BENCH");
}

}  // namespace bench
