// Fuzz target: the key file (KeyRecords) as the viewer reads it when it
// colours and follows links, beside an undamaged index and text file.
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo::fuzzing;
  LayDatabase("DB.KEY", std::string_view(reinterpret_cast<const char*>(data), size));
  RunViewer();
  return 0;
}
