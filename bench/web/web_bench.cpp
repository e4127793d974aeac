// Times TAL_WEB writing the web site of a generated database (default
// 100 MB of source: entries of 50 to 300 lines, an anchor every few dozen
// lines and links to anchors of other entries, some of them dead) against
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
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kWords[] = {
    "harbour", "island", "map",    "the",    "of",     "and",    "a",      "to",
    "window",  "line",   "opens",  "closes", "nested", "screen", "shows",  "with",
    "every",   "title",  "list",   "search", "page",   "north",  "south",  "ship",
    "light",   "tower",  "coast",  "river",  "bridge", "road",   "town",   "field",
};

double Seconds(const std::string& command) {
  auto start = std::chrono::steady_clock::now();
  int status = std::system(command.c_str());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) {
    std::fprintf(stderr, "failed (%d): %s\n", status, command.c_str());
    std::exit(1);
  }
  return seconds;
}

// Anchors are [place E.N], links {place E.N}; one link in fifty names an
// anchor that does not exist.
void WriteSource(const std::string& name, std::size_t bytes) {
  std::ofstream out(name, std::ios::binary);
  std::mt19937 random(4321);
  std::uniform_int_distribution<int> word(0, std::size(kWords) - 1), lines(50, 300),
      length(20, 100), chance(0, 99);
  std::size_t written = 0;
  int entry = 0;
  std::string line;
  while (written < bytes) {
    ++entry;
    const int count = lines(random);
    for (int i = 0; i < count; ++i) {
      line.clear();
      if (i == 0) {
        line = "Entry " + std::to_string(entry) + ": the " + kWords[word(random)];
      } else if (i % 80 == 1) {
        line = "[place " + std::to_string(entry) + "." + std::to_string(i) + "] ";
      } else if (i % 80 == 6) {
        line = "END of the window";
      } else {
        const std::size_t target = static_cast<std::size_t>(length(random));
        if (chance(random) < 5) {
          const int to = entry > 1 && chance(random) < 98 ? entry - 1 : entry + 100000;
          line += "see {place " + std::to_string(to) + ".1} ";
        }
        while (line.size() < target) {
          line += kWords[word(random)];
          line += ' ';
        }
        line.resize(target);
      }
      line += "\r\n";
      out << line;
      written += line.size();
    }
    out << "@#$\r\n";
    written += 5;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const std::filesystem::path dir =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::temp_directory_path() /
                     ("tal_web_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);

  std::string messages;
  for (int n = 1; n <= 34; ++n) messages += "message " + std::to_string(n) + "\r\n";
  std::ofstream("TALEMO.MSG", std::ios::binary) << messages;
  std::ofstream("TALEMO.CFG", std::ios::binary)
      << "TKD_LFT=91\r\nTKD_RGT=93\r\nSKD_LFT=123\r\nSKD_RGT=125\r\nWDW_END=END\r\n"
         "COMPRESSION=OFF\r\n";
  WriteSource("BENCH.UPD", megabytes << 20);

  const std::string build = std::string(TAL_CRE_PATH) +
                            " bench --description benchmark </dev/null >/dev/null 2>build.log";
  // A fresh directory each time, as for a site written the first time:
  // every page is written, none is found unchanged. The directory of the
  // round before is removed outside the timing.
  auto web = [](int round) {
    return std::string(TAL_WEB_PATH) + " bench site" + std::to_string(round) +
           " </dev/null >/dev/null 2>web.log";
  };
  Seconds("cat BENCH.UPD >/dev/null");
  Seconds(build);
  constexpr int kPairs = 5;
  std::vector<double> builds, webs, ratios;
  for (int pair = 0; pair < kPairs; ++pair) {
    builds.push_back(Seconds(build));
    webs.push_back(Seconds(web(pair)));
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
              std::filesystem::file_size("BENCH.UPD") / 1048576.0,
              std::filesystem::file_size("BENCH.DB") / 1048576.0, site_bytes / 1048576.0, files);
  std::printf("TAL_CRE median %.3f s, TAL_WEB median %.3f s\n",
              [&] { auto b = builds; std::sort(b.begin(), b.end()); return b[kPairs / 2]; }(),
              [&] { auto w = webs; std::sort(w.begin(), w.end()); return w[kPairs / 2]; }());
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
