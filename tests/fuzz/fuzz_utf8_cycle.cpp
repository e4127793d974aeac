// Fuzz target: the edit cycle of a UTF-8 source. The fuzzer's bytes are a
// source read as UTF-8 with LF line ends; what builds is turned back into
// its source by the updater, built again and turned back again. The second
// cycle must give the source of the first byte for byte. A fuzzed source
// that the updater gives back as it was (no tabs, trailing blanks or CR LF
// to even out) must give the same index, text, key and replaced-character
// files in both cycles too.
#include <cstdlib>
#include <filesystem>
#include <map>

#include "builder/tal_cre.h"
#include "tests/fuzz/fuzz_support.h"
#include "updater/tal_upd.h"

namespace {

using talemo::HeadlessPc;
using talemo::Platform;

constexpr const char* kBuilt[] = {"DB.NDX", "DB.DB", "DB.KEY", "DB.CHR"};

bool Build() {
  HeadlessPc pc;
  pc.SetInteractive(false);
  const std::vector<std::string> args = {"DB", "--description", "Fuzz"};
  return pc.Run([&](Platform& p) { return talemo::TalCreMain(p, args); }) == 0;
}

bool Update() {
  HeadlessPc pc;
  pc.SetInteractive(false);
  // The source in place is the fuzzer's or the last cycle's, never edits
  // of a person's to keep.
  const std::vector<std::string> args = {"--force", "DB"};
  return pc.Run([&](Platform& p) { return talemo::TalUpdMain(p, args); }) == 0;
}

// Builds DB.UPD and turns it back; the files it gave, DB.UPD last.
bool Cycle(std::map<std::string, std::string>* files) {
  std::error_code ignored;
  for (const char* name : kBuilt) std::filesystem::remove(name, ignored);
  if (!Build()) return false;
  for (const char* name : kBuilt) (*files)[name] = talemo::fuzzing::ReadFile(name);
  if (!Update()) std::abort();  // the updater refused what the builder built
  (*files)["DB.UPD"] = talemo::fuzzing::ReadFile("DB.UPD");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  fuzzing::LayDatabase("DB.UPD", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::WriteFile("TALEMO.CFG",
                     fuzzing::Pristine().at("TALEMO.CFG") + "CHARSET=UTF-8\r\nLINE_ENDS=LF\r\n");
  const std::string_view fuzzed(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> first, second;
  if (!Cycle(&first)) return 0;       // a source the builder refuses
  if (!Cycle(&second)) std::abort();  // the updater's source does not build
  if (first.at("DB.UPD") != second.at("DB.UPD")) std::abort();
  if (first.at("DB.UPD") == fuzzed && first != second) std::abort();
  return 0;
}
