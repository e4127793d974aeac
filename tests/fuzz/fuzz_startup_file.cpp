// Fuzz target: TALEMO.TMP, the viewer's start-up parameter file, parsed
// alone and then read by the viewer at its start.
#include "tests/fuzz/fuzz_support.h"
#include "viewer/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  StartupParams params;
  (void)ParseStartupParams(bytes, params);
  fuzzing::LayDatabase("TALEMO.TMP", bytes);
  fuzzing::RunViewer();
  return 0;
}
