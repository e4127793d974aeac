// Fuzz target: TAL_WEB over a hostile database. The first byte chooses the
// file that the rest replaces (the index, the text, the key file, the
// replaced characters or the settings) and the site's options; the others
// are the builder's. What it reports must not act on a terminal.
#include <filesystem>

#include "tests/fuzz/fuzz_support.h"
#include "web/tal_web.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  if (size == 0) return 0;
  const char* const kFiles[] = {"DB.NDX", "DB.DB", "DB.KEY", "DB.CHR", "TALEMO.CFG"};
  const uint8_t choice = data[0];
  std::error_code ignored;
  std::filesystem::remove("DB.CHR", ignored);  // no pristine one
  fuzzing::LayDatabase(kFiles[(choice & 7) % 5],
                       std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::filesystem::remove_all("SITE", ignored);
  std::vector<std::string> args = {"DB", "SITE"};
  if ((choice & 8) != 0) args.insert(args.begin(), "--numbered-pages");
  if ((choice & 16) != 0) args.insert(args.begin(), {"--theme", "dos"});
  HeadlessPc pc;
  pc.SetInteractive(false);
  (void)pc.Run([&](Platform& p) { return TalWebMain(p, args); });
  fuzzing::RequirePlainReports(pc, "TAL_WEB");
  return 0;
}
