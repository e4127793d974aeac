// Fuzz target: the text file (fixed-width line records) as the updater and
// the viewer read it, beside an undamaged index and key file.
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemo::fuzzing::RunUpdaterAndViewer("DB.DB", data, size);
  return 0;
}
