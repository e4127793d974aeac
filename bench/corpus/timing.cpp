/*
 * Times shell commands by the wall clock, reduces the figures to medians, ratios and table rows,
 * and prepares the directory a benchmark works in. AlternatingPairs gets its times from
 * CommandSeconds, and RatioSpread sums up the ratios with Median. EnterPairBench reads the
 * arguments and hands over to EnterBenchDatabase, which changes the current directory of the whole
 * process and leaves it so.
 */
#include "bench/corpus/timing.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/corpus/real_text.h"

namespace bench {

// Sorts its own copy, so the caller's order survives; 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double CommandSeconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) {
    // This is the raw wait status: on Linux an exit code of 1 shows as 256.
    std::fprintf(stderr, "failed (%d): %s\n", status, command.c_str());
    std::exit(1);
  }
  return seconds;
}

PairTimes AlternatingPairs(const std::string& first, const std::string& second, int pairs) {
  PairTimes times;
  for (int pair = 0; pair < pairs; ++pair) {
    double a = 0, b = 0;
    // Whichever runs first, `a` is the time of `first`, so a ratio of 2 means it took twice as
    // long as `second`.
    if (pair % 2 == 0) {
      a = CommandSeconds(first);
      b = CommandSeconds(second);
    } else {
      b = CommandSeconds(second);
      a = CommandSeconds(first);
    }
    times.first.push_back(a);
    times.second.push_back(b);
    times.ratios.push_back(a / b);
  }
  return times;
}

std::string RatioSpread(const std::vector<double>& ratios) {
  if (ratios.empty()) return "none";
  char text[96];
  std::snprintf(text, sizeof text, "median %.2f (lowest %.2f, highest %.2f)", Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
  return text;
}

void TableRow(const std::string& figure, const std::string& measured, const std::string& reference,
              const std::string& ratio, const std::string& goal) {
  std::printf("TABLE|%s|%s|%s|%s|%s\n", figure.c_str(), measured.c_str(), reference.c_str(),
              ratio.c_str(), goal.c_str());
  // Flushed so that the row comes before whatever a later command writes to the same output.
  std::fflush(stdout);
}

std::string Duration(double seconds) {
  char text[32];
  if (seconds >= 1)
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  else
    std::snprintf(text, sizeof text, "%.0f ms", seconds * 1000);
  return text;
}

// The codes are those of the brackets WriteDatabaseSource puts around anchors and links;
// RealTextLines has turned those in the text itself into parentheses.
void WriteBenchSettings() {
  std::string messages;
  for (int n = 1; n <= 34; ++n) messages += "message " + std::to_string(n) + "\r\n";
  std::ofstream("TALEMO.MSG", std::ios::binary) << messages;
  std::ofstream("TALEMO.CFG", std::ios::binary)
      << "TKD_LFT=91\r\nTKD_RGT=93\r\nSKD_LFT=123\r\nSKD_RGT=125\r\nWDW_END=END\r\n"
         "COMPRESSION=OFF\r\n";
}

std::filesystem::path EnterBenchDatabase(const std::filesystem::path& given,
                                         const std::string& prefix, uint64_t megabytes) {
  std::filesystem::path dir =
      !given.empty() ? given
                     : std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  WriteBenchSettings();
  // At 400 MB the shape becomes 174 to 523 lines an entry; at 100 MB it stays at 50 to 300.
  if (!WriteDatabaseSource("BENCH.UPD", megabytes << 20, ShapeForSize(megabytes << 20))) {
    std::fprintf(stderr, "no real text under /usr/share/doc, or BENCH.UPD cannot be written\n");
    return {};
  }
  return dir;
}

PairBench EnterPairBench(int argc, char** argv, const std::string& prefix) {
  PairBench bench;
  if (argc > 1) bench.megabytes = std::strtoull(argv[1], nullptr, 10);
  if (argc > 2) bench.pairs = std::atoi(argv[2]);
  bench.keep = argc > 3;
  bench.dir =
      EnterBenchDatabase(bench.keep ? std::filesystem::path(argv[3]) : std::filesystem::path(),
                         prefix, bench.megabytes);
  return bench;
}

}  // namespace bench
