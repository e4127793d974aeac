// Fuzz target: TALEMO.CFG through the configuration reader, and each
// value through the numeric reading the reader gives it.
#include "dialog/config_file.h"
#include "dialog/config_number.h"
#include "dialog/window.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::EnterScratchDirectory();
  fuzzing::WriteFile("TALEMO.CFG", bytes);
  HeadlessPc pc;
  pc.SetInteractive(false);
  ConfigSettings settings;
  CellBuffer cells{};
  (void)pc.Run([&](Platform& p) {
    ReadConfiguration(p, "Bad line", settings, cells);
    return 0;
  });
  const int number = ConfigNumber(bytes);
  if (number < -32768 || number > 32767) __builtin_trap();
  return 0;
}
