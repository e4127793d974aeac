// Fuzz target: an archive through the archiver's extract command, in an
// empty directory each time: the text file alone, as the programs ask for
// it, then every member.
#include <filesystem>
#include <string>
#include <vector>

#include "extractor.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  talemo::fuzzing::EnterScratchDirectory();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(fs::current_path()))
    fs::remove_all(entry.path(), ignored);
  talemo::fuzzing::WriteFile("DB.DBC", std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> warnings;
  (void)lha::ExtractArchive("DB.DBC", {"DB.DB"}, warnings);
  (void)lha::ExtractArchive("DB.DBC", {}, warnings);
  return 0;
}
