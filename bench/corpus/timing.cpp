/*
 * Times shell commands, reduces the figures to a median and prepares the directory those commands
 * run in. EnterBenchDatabase moves the whole process there, so the settings, the source and
 * relative names in later commands all resolve against it. A failing command ends the process,
 * while an unwritable source comes back as an empty path.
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

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // Sorted 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double CommandSeconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  // Includes the shell's own start.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) {
    std::fprintf(stderr, "failed (%d): %s\n", status, command.c_str());
    std::exit(1);
  }
  return seconds;
}

void WriteBenchSettings() {
  std::string messages;
  for (int n = 1; n <= 34; ++n) messages += "message " + std::to_string(n) + "\r\n";
  std::ofstream("TALEMO.MSG", std::ios::binary) << messages;
  // 91, 93, 123 and 125 are [ ] { }, which RealTextLines removes from the text, so only placed
  // anchors and links carry them.
  std::ofstream("TALEMO.CFG", std::ios::binary)
      << "TKD_LFT=91\r\nTKD_RGT=93\r\nSKD_LFT=123\r\nSKD_RGT=125\r\nWDW_END=END\r\n"
         "COMPRESSION=OFF\r\n";
}

std::filesystem::path EnterBenchDatabase(const std::filesystem::path& given,
                                         const std::string& prefix, uint64_t megabytes) {
  const std::filesystem::path dir =
      !given.empty() ? given
                     : std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  WriteBenchSettings();
  // 1024 MB gives 894 lines per entry, hence entries of 447 to 1341 lines.
  if (!WriteDatabaseSource("BENCH.UPD", megabytes << 20, ShapeForSize(megabytes << 20))) {
    std::fprintf(stderr, "no real text under /usr/share/doc, or BENCH.UPD cannot be written\n");
    return {};
  }
  return dir;
}

}  // namespace bench
