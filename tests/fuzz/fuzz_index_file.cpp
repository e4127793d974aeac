// Fuzz target: the index file (IndexRecords and the TrailerRecord) as the
// updater and the viewer read it, beside an undamaged key and text file.
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemo::fuzzing::RunUpdaterAndViewer("DB.NDX", data, size);
  return 0;
}
