// Fuzz target: TALEMO.TMP, the viewer's start-up parameter file, read
// alone (what it reads must be written back and read again the same, so
// that the writer and the reader keep one layout), then read by the viewer
// at its start.
#include <cstdlib>

#include "dialog/startup_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  StartupParams params;
  if (ParseStartupParams(bytes, params)) {
    StartupParams again;
    if (!ParseStartupParams(FormatStartupFile(params), again) || !(again == params)) std::abort();
  }
  fuzzing::LayDatabase("TALEMO.TMP", bytes);
  fuzzing::RunViewer();
  return 0;
}
