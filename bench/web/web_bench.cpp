// Times TAL_WEB writing the web site of a database of real text (default
// 100 MB of source: entries of 50 to 300 lines of the installed licences
// and documentation, with anchors, links and window ends among them) against
// TAL_CRE building that database from its source. The two run in
// alternating pairs, so that a slow moment of the shared machine falls on
// both; the figure is the median of the pairs' ratios, with its spread.
//
// Usage: web_bench [megabytes] [work directory]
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

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const std::filesystem::path dir =
      bench::EnterBenchDatabase(argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::path(),
                                "tal_web_bench_", megabytes);
  if (dir.empty()) return 1;

  const std::string build = std::string(TAL_CRE_PATH) +
                            " bench --description benchmark </dev/null >/dev/null 2>build.log";
  // A fresh directory each time, as for a site written the first time:
  // every page is written, none is found unchanged. The directory of the
  // round before is removed outside the timing.
  auto web = [](int round) {
    return std::string(TAL_WEB_PATH) + " bench site" + std::to_string(round) +
           " </dev/null >/dev/null 2>web.log";
  };
  bench::CommandSeconds("cat BENCH.UPD >/dev/null");
  bench::CommandSeconds(build);
  constexpr int kPairs = 5;
  std::vector<double> builds, webs, ratios;
  for (int pair = 0; pair < kPairs; ++pair) {
    builds.push_back(bench::CommandSeconds(build));
    webs.push_back(bench::CommandSeconds(web(pair)));
    if (pair + 1 < kPairs) std::filesystem::remove_all("site" + std::to_string(pair));
    ratios.push_back(webs.back() / builds.back());
  }
  std::vector<double> sorted = ratios;
  std::sort(sorted.begin(), sorted.end());
  std::uintmax_t site_bytes = 0;
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator("site" + std::to_string(kPairs - 1))) {
    site_bytes += f.file_size();
    ++files;
  }
  std::printf("source %.1f MB, text file %.1f MB; site %.1f MB in %d files\n",
              static_cast<double>(std::filesystem::file_size("BENCH.UPD")) / 1048576.0,
              static_cast<double>(std::filesystem::file_size("BENCH.DB")) / 1048576.0,
              static_cast<double>(site_bytes) / 1048576.0, files);
  std::printf("TAL_CRE median %.3f s, TAL_WEB median %.3f s\n", bench::Median(builds),
              bench::Median(webs));
  std::printf("TAL_WEB / TAL_CRE: median %.2f (pairs from %.2f to %.2f); goal at most 3\n",
              sorted[kPairs / 2], sorted.front(), sorted.back());
  std::FILE* log = std::fopen("web.log", "r");
  char tail[512];
  while (log && std::fgets(tail, sizeof tail, log)) {
    if (std::string(tail).find(" pages, ") != std::string::npos) std::printf("%s", tail);
  }
  if (log) std::fclose(log);

  std::filesystem::current_path("/");
  if (argc <= 2) std::filesystem::remove_all(dir);
  return 0;
}
