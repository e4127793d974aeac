// Times TAL_CRE on a generated source of real-looking text (default 100 MB:
// entries of 50 to 300 lines, lines up to 100 characters, anchors and links
// among them) and, in the same run, `cp` of the text file it wrote; prints
// the times and their ratios (and the same against dd, which copies
// through user space), each the best of three runs. The builder reads the source twice and writes
// the text file; cp reads and writes the text file once.
//
// Usage: builder_bench [megabytes] [work directory]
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
    "the",      "database", "window",  "entry",   "anchor",  "link",     "text",    "line",
    "source",   "builder",  "viewer",  "of",      "and",     "a",        "to",      "index",
    "key",      "file",     "record",  "width",   "opens",   "closes",   "nested",  "screen",
    "shows",    "with",     "every",   "title",   "list",    "search",   "page",    "bookmark",
    "printing", "export",   "help",    "prompt",  "is",      "in",       "for",     "that",
};

double Seconds(const std::string& command) {
  auto start = std::chrono::steady_clock::now();
  int status = std::system(command.c_str());
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) {
    std::fprintf(stderr, "failed (%d): %s\n", status, command.c_str());
    std::exit(1);
  }
  return seconds;
}

void WriteSource(const std::string& name, std::size_t bytes) {
  std::ofstream out(name, std::ios::binary);
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> word(0, std::size(kWords) - 1), lines(50, 300),
      length(20, 100), chance(0, 99);
  std::size_t written = 0;
  int entry = 0;
  std::string line;
  while (written < bytes) {
    ++entry;
    int count = lines(random);
    for (int i = 0; i < count; ++i) {
      line.clear();
      if (i == 0) {
        line = "Entry " + std::to_string(entry) + ": the " + kWords[word(random)];
      } else {
        std::size_t target = static_cast<std::size_t>(length(random));
        if (chance(random) < 3) line += "[topic " + std::to_string(entry) + "." + std::to_string(i) + "] ";
        if (chance(random) < 3) line += "{topic " + std::to_string(entry / 2 + 1) + ".1} ";
        while (line.size() < target) {
          line += kWords[word(random)];
          line += ' ';
        }
        line.resize(target);
        if (chance(random) < 2) line = "END of the window";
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
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  std::filesystem::path dir =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::temp_directory_path() / ("tal_cre_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);

  std::string messages;
  for (int n = 1; n <= 34; ++n) messages += "message " + std::to_string(n) + "\r\n";
  std::ofstream("TALEMO.MSG", std::ios::binary) << messages;
  std::ofstream("TALEMO.CFG", std::ios::binary)
      << "TKD_LFT=91\r\nTKD_RGT=93\r\nSKD_LFT=123\r\nSKD_RGT=125\r\nWDW_END=END\r\n"
         "COMPRESSION=OFF\r\n";
  WriteSource("BENCH.UPD", megabytes << 20);

  // One warm-up read so that all timings start from a cached source. Each
  // command runs three times and its best time counts: the machine is
  // shared, and a single run can be slowed by anything else on it.
  Seconds("cat BENCH.UPD >/dev/null");
  double build = 1e9, copy = 1e9, dd = 1e9;
  for (int round = 0; round < 3; ++round) {
    std::filesystem::remove("COPY.DB");
    std::filesystem::remove("COPY2.DB");
    build = std::min(build, Seconds(std::string(TAL_CRE_PATH) +
                                    " bench --description benchmark </dev/null >/dev/null "
                                    "2>build.log"));
    copy = std::min(copy, Seconds("cp BENCH.DB COPY.DB"));
    // cp copies inside the kernel (copy_file_range); dd moves the same
    // bytes through user space with read and write, as any builder must.
    dd = std::min(dd, Seconds("dd if=BENCH.DB of=COPY2.DB bs=1M status=none"));
  }
  auto source_bytes = std::filesystem::file_size("BENCH.UPD");
  auto text_bytes = std::filesystem::file_size("BENCH.DB");
  std::printf("source %.1f MB, text file %.1f MB, index %ju bytes, keys %ju bytes\n",
              source_bytes / 1048576.0, text_bytes / 1048576.0,
              static_cast<uintmax_t>(std::filesystem::file_size("BENCH.NDX")),
              std::filesystem::exists("BENCH.KEY")
                  ? static_cast<uintmax_t>(std::filesystem::file_size("BENCH.KEY"))
                  : uintmax_t{0});
  std::printf("TAL_CRE %.3f s (%.0f MB/s of text); cp of the text file %.3f s, ratio %.2f; "
              "dd bs=1M %.3f s, ratio %.2f\n",
              build, text_bytes / 1048576.0 / build, copy, build / copy, dd, build / dd);

  std::filesystem::current_path("/");
  if (argc <= 2) std::filesystem::remove_all(dir);
  return 0;
}
