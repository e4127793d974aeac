// Times the viewer's full-text searches as a person meets them: TALEMO on
// a pseudo-terminal, the keys typed as the terminal sends them, the clock
// stopped at the last byte the search writes (the bell of "not found", the
// screen of the entry found, the all-hits window's summary). The reference
// is ripgrep on one thread over the same lines with line ends
// (`rg -F -i -j1`), in alternating rounds. Three searches: a word that is
// nowhere (every line is read), a word only in the last entry (F9 finds it
// late) and F3's count of every hit of a common word. Goal: at most 1.0x
// rg for each.
//
// Usage: search_terminal_bench [megabytes] [rounds] (default 100 MB, 5 rounds)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/corpus/real_text.h"
#include "bench/corpus/shipped_files.h"
#include "bench/corpus/timing.h"
#include "bench/terminal/pty_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 78;
// Entries of 100 lines, longer where more would pass the index's 32767.
constexpr int64_t kLinesPerEntry = 100;
constexpr int64_t kMostEntries = 32000;
constexpr const char* kAbsent = "zymurgiq";
constexpr const char* kLate = "xylofonix";
constexpr const char* kCommon = "license";
// xterm's function keys.
constexpr const char* kF3 = "\x1bOR";
constexpr const char* kF9 = "\x1b[20~";

// The installed documentation folded at 78 columns as source lines, an
// entry every 100 lines or more, the late word in the last entry's last
// line.
int64_t WriteSource(int64_t megabytes) {
  const std::vector<std::string> real = bench::RealTextLines(kWidth);
  if (real.empty()) return 0;
  const int64_t lines = megabytes * 1'000'000 / kWidth;
  std::ofstream source("BENCH.UPD", std::ios::binary);
  std::ofstream lined("BENCH.TXT", std::ios::binary);
  const int64_t per_entry = std::max(kLinesPerEntry, (lines + kMostEntries - 1) / kMostEntries);
  int64_t entry = 0;
  for (int64_t n = 0; n < lines; ++n) {
    std::string line;
    if (n % per_entry == 0) {
      if (n > 0) source << "@#$\r\n";
      line = "Entry " + std::to_string(++entry);
    } else {
      line = real[static_cast<std::size_t>(n) % real.size()];
    }
    if (n == lines - 1) line = std::string("the end: ") + kLate;
    source << line << "\r\n";
    line.resize(kWidth, ' ');
    lined << line << '\n';
  }
  return entry;
}

double Since(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

double RgSeconds(const std::string& word, bool count) {
  return bench::CommandSeconds("rg -F -i -j1 " + std::string(count ? "-c " : "-q ") + word +
                               " BENCH.TXT >/dev/null || true");
}

// One viewer run: waits for the list, then times each search.
struct ViewerTimes {
  double absent = 0, late = 0, all_hits = 0;
};

// TALEMO on the database, its list on the screen.
struct Viewer {
  explicit Viewer(const fs::path& dir) : run({BIN_DIR "/TALEMO", "BENCH"}, dir.string(), {}) {
    if (!run.WaitForScreen("Entry 1")) {
      std::fprintf(stderr, "TALEMO showed no list\n");
      std::exit(1);
    }
    run.WaitQuiet(std::chrono::milliseconds(100));
  }
  ~Viewer() { run.End("\x1b\x1b\x1b"); }
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // F9 and the word; the clock runs from the Enter that starts the search
  // to the bell (nothing found) or the screen that holds `until`.
  double Search(const std::string& word, const std::string& until) {
    run.Type(kF9);
    run.WaitQuiet(std::chrono::milliseconds(100));
    run.Type(word);
    run.WaitQuiet(std::chrono::milliseconds(100));
    run.Drain();
    const auto start = Clock::now();
    run.Type("\r");
    Clock::time_point end;
    const auto limit = std::chrono::seconds(120);
    if (!(until.empty() ? run.WaitForOutput("\a", &end, limit)
                        : run.WaitForScreen(until, &end, limit))) {
      std::fprintf(stderr, "the search for %s never ended\n", word.c_str());
      std::exit(1);
    }
    run.WaitQuiet(std::chrono::milliseconds(100));
    return Since(start, end);
  }

  bench::PtyRun run;
};

// A fresh viewer for each search, so that each starts from the list's
// first entry.
ViewerTimes ViewerRound(const fs::path& dir, int64_t entries) {
  ViewerTimes t;
  t.absent = Viewer(dir).Search(kAbsent, "");
  t.late = Viewer(dir).Search(kLate, "Entry " + std::to_string(entries));
  // The common word's first hit comes at once; a key typed during a
  // search would stop it, so F3 waits until the screen is quiet.
  Viewer v(dir);
  v.run.Type(kF9);
  v.run.WaitQuiet(std::chrono::milliseconds(100));
  v.run.Type(std::string(kCommon) + "\r");
  v.run.WaitQuiet(std::chrono::milliseconds(500));
  v.run.Drain();
  const auto start = Clock::now();
  v.run.Type(kF3);
  Clock::time_point end;
  if (!v.run.WaitForScreen(" entries, ", &end, std::chrono::seconds(120))) {
    std::fprintf(stderr, "the all-hits window never showed its count\n");
    std::exit(1);
  }
  t.all_hits = Since(start, end);
  return t;
}

void Report(const std::string& what, const std::vector<double>& ours,
            const std::vector<double>& rg) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / rg[i]);
  std::printf("%s: TALEMO %.3f s, rg %.3f s, ratio %s; goal at most 1.0\n", what.c_str(),
              bench::Median(ours), bench::Median(rg), bench::RatioSpread(ratios).c_str());
  bench::TableRow("search, " + what, bench::Duration(bench::Median(ours)),
                  "rg -F -i -j1 " + bench::Duration(bench::Median(rg)), bench::RatioSpread(ratios),
                  "at most 1.0x rg");
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (std::system("command -v rg >/dev/null") != 0) {
    std::fprintf(stderr, "rg (ripgrep) is not installed: the search bench has no reference\n");
    return 1;
  }
  const fs::path dir = fs::temp_directory_path() / ("search_terminal_" + std::to_string(getpid()));
  bench::CopyShippedFiles(dir);
  fs::current_path(dir);
  const int64_t entries = WriteSource(megabytes);
  if (entries == 0 || !bench::BuildDatabase(dir, "BENCH")) {
    std::fprintf(stderr, "no real text installed, or TAL_CRE failed\n");
    fs::current_path("/");
    fs::remove_all(dir);
    return 1;
  }
  fs::remove("BENCH.UPD");
  std::printf("text file %.1f MB (%lld entries), lines with ends for rg %.1f MB\n",
              static_cast<double>(fs::file_size("BENCH.DB")) / 1e6, static_cast<long long>(entries),
              static_cast<double>(fs::file_size("BENCH.TXT")) / 1e6);
  bench::CommandSeconds("cat BENCH.DB BENCH.TXT >/dev/null");
  std::vector<double> absent, late, all, rg_absent, rg_late, rg_all;
  for (int round = 0; round < rounds; ++round) {
    auto rg = [&] {
      rg_absent.push_back(RgSeconds(kAbsent, false));
      rg_late.push_back(RgSeconds(kLate, false));
      rg_all.push_back(RgSeconds(kCommon, true));
    };
    if (round % 2 == 1) rg();
    const ViewerTimes t = ViewerRound(dir, entries);
    absent.push_back(t.absent);
    late.push_back(t.late);
    all.push_back(t.all_hits);
    if (round % 2 == 0) rg();
  }
  const std::string size = std::to_string(megabytes) + " MB: ";
  Report(size + "absent word (F9)", absent, rg_absent);
  Report(size + "word in the last entry (F9)", late, rg_late);
  Report(size + "all hits of a common word (F3)", all, rg_all);
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
