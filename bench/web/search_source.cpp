// Writes the database source of the search benchmark: real text in short
// entries, so that a source of `megabytes` holds about as many entries as
// a large manual (24 MB gives some 10,000).
//
// Usage: search_source PATH [megabytes]; TALEMO.CFG and TALEMO.MSG of the
// benchmarks go into the current directory.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/corpus/real_text.h"
#include "bench/corpus/timing.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: search_source PATH [megabytes]\n");
    return 2;
  }
  const double megabytes = argc > 2 ? std::strtod(argv[2], nullptr) : 24.0;
  bench::WriteBenchSettings();
  bench::SourceShape shape;
  shape.min_entry_lines = 20;
  shape.max_entry_lines = 60;
  shape.anchors = 2000;
  if (!bench::WriteDatabaseSource(argv[1], static_cast<uint64_t>(megabytes * 1048576.0), shape)) {
    std::fprintf(stderr, "search_source: no real text installed, or %s cannot be written\n",
                 argv[1]);
    return 1;
  }
  return 0;
}
