// Fuzz target: manual pages as man renders them, through TAL_IMP (the NAME
// line, the names shared between pages, the references turned into links)
// and what it wrote through the builder. The fuzzer's bytes are the
// renderings of up to three pages, split at NUL bytes; man itself is
// played by the headless PC's command interpreter.
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  fuzzing::EnterScratchDirectory();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> renderings;
  const char* const kPages[] = {"./ls.1", "./dir.1", "./ls.8"};
  std::size_t start = 0;
  for (const char* page : kPages) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    renderings[page] = std::string(bytes.substr(start, end - start));
    start = std::min(end + 1, bytes.size());
  }
  fuzzing::ImportAndBuild({"--man", "--jobs", "1", kPages[0], kPages[1], kPages[2]}, renderings);
  return 0;
}
