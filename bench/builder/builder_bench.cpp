// Times TAL_CRE against the minimal builder (minimal_builder.cpp: the two
// reads of the source and the padded writes that any builder must do) on a
// source of real text (default 100 MB: entries of 50 to 300 lines of the
// installed licences and documentation, with anchors, links and window
// ends among them). The two commands run in pairs, the order alternating
// from pair to pair, so that both meet the same state of the machine; the
// figure is the median of the pairs' ratios, with the lowest and highest.
// The minimal builder's text file must equal TAL_CRE's byte for byte, or
// the comparison means nothing and the bench fails.
//
// Usage: builder_bench [megabytes] [pairs] [work directory]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/corpus/timing.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> p(1 << 20), q(1 << 20);
  for (;;) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount()) return false;
    if (!std::equal(p.begin(), p.begin() + x.gcount(), q.begin())) return false;
    if (x.gcount() == 0) return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bench::PairBench bench = bench::EnterPairBench(argc, argv, "tal_cre_bench_");
  if (bench.dir.empty()) return 1;
  const int pairs = bench.pairs;

  const std::string build = std::string(TAL_CRE_PATH) +
                            " BENCH --description benchmark </dev/null >/dev/null 2>build.log";
  const std::string minimal = std::string(MINIMAL_BUILDER_PATH) + " BENCH.UPD MINIMAL.DB";
  // A warm-up pair, not counted: the source in the page cache, both
  // programs loaded, and the check that both wrote the same text file.
  bench::CommandSeconds("cat BENCH.UPD >/dev/null");
  bench::CommandSeconds(build);
  bench::CommandSeconds(minimal);
  if (!SameFile("BENCH.DB", "MINIMAL.DB")) {
    std::fprintf(stderr, "the minimal builder's text file differs from TAL_CRE's\n");
    return 1;
  }
  const bench::PairTimes times = bench::AlternatingPairs(build, minimal, pairs);
  const std::vector<double>& builds = times.first;
  const std::vector<double>& minimals = times.second;
  auto text_bytes = std::filesystem::file_size("BENCH.DB");
  std::printf(
      "source %.1f MB of real text, text file %.1f MB (identical from both), index %ju bytes, "
      "keys %ju bytes\n",
      static_cast<double>(std::filesystem::file_size("BENCH.UPD")) / 1048576.0,
      static_cast<double>(text_bytes) / 1048576.0,
      static_cast<uintmax_t>(std::filesystem::file_size("BENCH.NDX")),
      std::filesystem::exists("BENCH.KEY")
          ? static_cast<uintmax_t>(std::filesystem::file_size("BENCH.KEY"))
          : uintmax_t{0});
  std::printf("TAL_CRE median %.3f s (%.0f MB/s of text); minimal builder median %.3f s\n",
              bench::Median(builds),
              static_cast<double>(text_bytes) / 1048576.0 / bench::Median(builds),
              bench::Median(minimals));
  std::printf("ratio TAL_CRE / minimal builder over %d alternating pairs: %s; goal at most 1.20\n",
              pairs, bench::RatioSpread(times.ratios).c_str());

  std::filesystem::current_path("/");
  if (!bench.keep) std::filesystem::remove_all(bench.dir);
  return 0;
}
