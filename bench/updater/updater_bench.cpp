// Times TAL_UPD turning a database back into its source against TAL_CRE
// building it (default 100 MB of real text, the builder bench's shape),
// in pairs whose order alternates; the figure is the median of the pairs'
// ratios, with the lowest and highest. The updater's source must be the
// one the database was built from, byte for byte (its lines' trailing
// blanks aside), or the bench fails.
//
// Usage: updater_bench [megabytes] [pairs] [work directory]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/corpus/timing.h"

namespace {

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The source as the updater writes it: CR LF line ends, no trailing blanks.
std::string AsWritten(const std::string& source) {
  std::string out;
  out.reserve(source.size());
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::size_t stop = end;
    if (stop > start && source[stop - 1] == '\r') --stop;
    while (stop > start && source[stop - 1] == ' ') --stop;
    out.append(source, start, stop - start);
    out += "\r\n";
    start = end + 1;
  }
  // A marker with no entry after it builds nothing.
  if (out.size() >= 5 && out.compare(out.size() - 5, 5, "@#$\r\n") == 0) out.resize(out.size() - 5);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::PairBench bench = bench::EnterPairBench(argc, argv, "tal_upd_bench_");
  if (bench.dir.empty()) return 1;
  const int pairs = bench.pairs;
  std::filesystem::copy_file("BENCH.UPD", "ORIGINAL.UPD",
                             std::filesystem::copy_options::overwrite_existing);

  const std::string build = std::string(TAL_CRE_PATH) +
                            " BENCH --description benchmark </dev/null >/dev/null 2>build.log";
  const std::string update =
      std::string(TAL_UPD_PATH) + " BENCH </dev/null >/dev/null 2>update.log";
  // A warm-up pair, not counted, and the check of the updater's source.
  bench::CommandSeconds(build);
  bench::CommandSeconds(update);
  if (ReadAll("BENCH.UPD") != AsWritten(ReadAll("ORIGINAL.UPD"))) {
    std::fprintf(stderr, "TAL_UPD's source differs from the one the database was built from\n");
    return 1;
  }
  const bench::PairTimes times = bench::AlternatingPairs(update, build, pairs);
  std::printf("source %.1f MB, text file %.1f MB\n",
              static_cast<double>(std::filesystem::file_size("ORIGINAL.UPD")) / 1048576.0,
              static_cast<double>(std::filesystem::file_size("BENCH.DB")) / 1048576.0);
  std::printf("TAL_UPD median %.3f s; TAL_CRE median %.3f s\n", bench::Median(times.first),
              bench::Median(times.second));
  std::printf("ratio TAL_UPD / TAL_CRE over %d alternating pairs: %s; goal at most 1.20\n", pairs,
              bench::RatioSpread(times.ratios).c_str());
  bench::TableRow("TAL_UPD, " + std::to_string(bench.megabytes) + " MB source",
                  bench::Duration(bench::Median(times.first)),
                  "TAL_CRE " + bench::Duration(bench::Median(times.second)),
                  bench::RatioSpread(times.ratios), "at most 1.2x TAL_CRE");

  std::filesystem::current_path("/");
  if (!bench.keep) std::filesystem::remove_all(bench.dir);
  return 0;
}
