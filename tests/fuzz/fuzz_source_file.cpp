// Fuzz target: a database source file through the builder (the source
// reader, the entry, anchor and window rules, the files it writes), and
// what it built back through the updater.
#include "builder/tal_cre.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  fuzzing::LayDatabase("DB.UPD", std::string_view(reinterpret_cast<const char*>(data), size));
  HeadlessPc pc;
  pc.SetInteractive(false);
  const std::vector<std::string> args = {"DB", "--description", "Fuzz"};
  const std::optional<int> status = pc.Run([&](Platform& p) { return TalCreMain(p, args); });
  if (status == 0) fuzzing::RunUpdater();
  return 0;
}
