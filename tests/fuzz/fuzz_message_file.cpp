// Fuzz target: a message file (TALEMO.MSG, TAL_OVL.MSG) through the
// message loader, into tables of the builder's and the viewer's sizes.
#include "dialog/message_table.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  fuzzing::EnterScratchDirectory();
  fuzzing::WriteFile("FUZZ.MSG", std::string_view(reinterpret_cast<const char*>(data), size));
  for (int capacity : {1, 35, 120}) {
    HeadlessPc pc;
    pc.SetInteractive(false);
    MessageTable table(capacity);
    (void)pc.Run([&](Platform& p) {
      LoadMessages(p, table, "FUZZ.MSG");
      for (int n = 0; n <= capacity; ++n) (void)table[n];
      return 0;
    });
  }
  return 0;
}
