// Fuzz target: a Markdown file through TAL_IMP (md4c's reading, the
// headings, links and tables laid out as entries, the markers chosen, the
// source written) and what it wrote through the builder. A source that the
// importer wrote must build, its anchors keyed and its links alive: it is
// the importer's whole promise.
#include <cstdlib>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  fuzzing::EnterScratchDirectory();
  fuzzing::WriteFile("IN.md", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::ImportAndBuild({"IN.md"}, {});
  return 0;
}
