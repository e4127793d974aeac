// Times TALEMO from its start to the viewer's first screen (the list with
// the first entry's title, as the terminal PC records it in
// TALEMO_SCREEN_LOG) for the user guide and for sources of real text of
// 10 MB, 100 MB and (asked for) 1 GB, each unpacked and packed; a packed
// database twice: the first start with an empty cache directory, the
// second right after it. All in one run, the cases taken in turn round by
// round, so that they meet the same state of the machine; each figure is
// the median of the rounds. `less` on the same source is the reference:
// the time until its first screen holds the source's first line (shown
// in the PC character set, so that it asks nothing of binary bytes).
// A packed database's first start is also set against `gzip -dc` of its
// text (packed with `gzip -6`), written to a file beside the cache, as the
// start writes the text into the cache: the two in turn, round by round.
//
// Usage: startup_bench [--unpacked] [largest MB (default 100; 1024 adds the 1 GB rows)] [rounds]
// [work directory]; --unpacked leaves the packed databases out, for more
// rounds of the starts against less in the same time.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/corpus/real_text.h"
#include "bench/corpus/shipped_files.h"
#include "bench/corpus/timing.h"
#include "bench/terminal/pty_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = bench::PtyRun::Clock;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

// The shipped configuration with the given settings replaced.
std::string Configuration(const std::map<std::string, std::string>& settings) {
  std::string shipped = ReadFile(bench::ShippedFile("TALEMO.CFG")), out, line;
  std::map<std::string, std::string> left = settings;
  std::size_t start = 0;
  while (start < shipped.size()) {
    std::size_t end = shipped.find('\n', start);
    if (end == std::string::npos) end = shipped.size();
    line = shipped.substr(start, end - start);
    start = end + 1;
    std::size_t eq = line.find('=');
    auto it = eq == std::string::npos ? left.end() : left.find(line.substr(0, eq));
    if (it != left.end()) {
      line = it->first + "=" + it->second + "\r";
      left.erase(it);
    }
    out += line + "\n";
  }
  for (const auto& [key, value] : left) out += key + "=" + value + "\r\n";
  return out;
}

struct Case {
  std::string label;
  fs::path dir;       // the database's directory
  std::string name;   // the database name
  std::string first;  // text of the first screen
  bool packed = false;
  bool second = false;  // a second start: the cache of the first kept
  std::vector<double> ms;
  std::vector<double> less_ms;
  fs::path gz;  // the text packed by gzip, for a first packed start
  std::vector<double> gzip_ms;
};

// Builds the database NAME in `dir` from its source there.
void Build(const fs::path& dir, const std::string& name) {
  if (!bench::BuildDatabase(dir, name, "benchmark")) std::exit(1);
}

// The database text `text` packed by gzip into `gz`.
void GzipText(const fs::path& text, const fs::path& gz) {
  std::printf("packing %s with gzip -6\n", text.c_str());
  std::fflush(stdout);
  Run("gzip -6 -c '" + text.string() + "' >'" + gz.string() + "'");
}

void Prepare(const fs::path& dir, const std::string& cfg) {
  bench::CopyShippedFiles(dir, {"TALEMO.MSG", "TAL_OVL.MSG"});
  std::ofstream(dir / "TALEMO.CFG", std::ios::binary) << cfg;
}

double StartOnce(const Case& c, const fs::path& cache) {
  if (c.packed && !c.second) fs::remove_all(cache / "talemo");
  bench::PtyRun run({BIN_DIR "/TALEMO", c.name}, c.dir.string(),
                    {"XDG_CACHE_HOME=" + cache.string()});
  Clock::time_point shown;
  if (!run.WaitForScreen(c.first, &shown)) {
    std::fprintf(stderr, "%s: no first screen showing \"%s\"\n", c.label.c_str(), c.first.c_str());
    std::exit(1);
  }
  double ms = std::chrono::duration<double, std::milli>(shown - run.started()).count();
  if (run.End("\x1b") != 0) {
    std::fprintf(stderr, "%s: TALEMO did not end with status 0 after Esc\n", c.label.c_str());
    std::exit(1);
  }
  return ms;
}

double LessOnce(const Case& c) {
  bench::PtyRun run({"/usr/bin/less", c.name + ".UPD"}, c.dir.string(),
                    {"LESS=", "LESSOPEN=", "LESSCHARSET=dos"});
  Clock::time_point shown;
  if (!run.WaitForOutput(c.first, &shown, std::chrono::seconds(20))) {
    std::fprintf(stderr, "%s: less did not show \"%s\"\n", c.label.c_str(), c.first.c_str());
    std::exit(1);
  }
  double ms = std::chrono::duration<double, std::milli>(shown - run.started()).count();
  run.End("q");
  return ms;
}

double GzipOnce(const Case& c, const fs::path& work) {
  const fs::path out = work / "gunzipped";
  const auto start = Clock::now();
  Run("gzip -dc '" + c.gz.string() + "' >'" + out.string() + "'");
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  fs::remove(out);
  return ms;
}

std::string Figure(double ms) {
  char text[32];
  if (ms >= 1000) {
    std::snprintf(text, sizeof text, "%.2f s", ms / 1000);
  } else {
    std::snprintf(text, sizeof text, "%.0f ms", ms);
  }
  return text;
}

// The rows of bench/run_all's table: an unpacked start against less, a
// packed database's second start against the same database unpacked.
void PrintTableRows(const std::vector<Case>& cases) {
  auto spread = [](const std::vector<double>& ours, const std::vector<double>& theirs) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
      ratios.push_back(ours[i] / theirs[i]);
    return bench::RatioSpread(ratios);
  };
  for (const Case& c : cases) {
    if (!c.packed) {
      bench::TableRow("start-up to the first screen, " + c.label, Figure(bench::Median(c.ms)),
                      "less " + Figure(bench::Median(c.less_ms)), spread(c.ms, c.less_ms),
                      "at most 1.5x less");
      continue;
    }
    if (!c.gzip_ms.empty()) {
      bench::TableRow("first packed start, " + c.label.substr(0, c.label.find(", packed")),
                      Figure(bench::Median(c.ms)), "gzip -dc " + Figure(bench::Median(c.gzip_ms)),
                      spread(c.ms, c.gzip_ms), "at most 0.7x gzip -dc");
    }
    const std::string plain = c.label.substr(0, c.label.find(", packed"));
    for (const Case& u : cases) {
      if (u.packed || u.label != plain) continue;
      bench::TableRow("start-up, " + c.label, Figure(bench::Median(c.ms)),
                      "unpacked " + Figure(bench::Median(u.ms)), spread(c.ms, u.ms),
                      c.second ? "within 1.1x unpacked" : "-");
    }
  }
}

// The cases of one database: its start, and a packed one's second start.
void AddCases(std::vector<Case>& cases, const std::string& label, const fs::path& dir,
              const std::string& name, const std::string& first, bool packed, bool with_gzip) {
  cases.push_back({label, dir, name, first, packed, false, {}, {}, {}, {}});
  if (packed && with_gzip) cases.back().gz = dir / "TEXT.GZ";
  if (packed)
    cases.push_back({label + ", second start", dir, name, first, true, true, {}, {}, {}, {}});
}

// The user guide built in `work`, packed or not, and its cases.
void AddGuide(std::vector<Case>& cases, const fs::path& work, bool packed, bool with_gzip) {
  const fs::path guide = work / (packed ? "guide_packed" : "guide");
  Prepare(guide, Configuration({{"COMPRESSION", packed ? "ON" : "OFF"}}));
  bench::CopyShippedFiles(guide, {"TALEMO.UPD"});
  std::printf("building the user guide%s\n", packed ? ", packed" : "");
  std::fflush(stdout);
  Build(guide, "TALEMO");
  if (packed && with_gzip) GzipText(work / "guide" / "TALEMO.DB", guide / "TEXT.GZ");
  AddCases(cases, std::string("user guide") + (packed ? ", packed" : ""), guide, "TALEMO",
           "Welcome to Talemo", packed, with_gzip);
}

// A source of `mb` MB of real text built in `work`, packed or not, and its
// cases.
void AddSource(std::vector<Case>& cases, const fs::path& work, int mb, bool packed,
               bool with_gzip) {
  const std::string size = mb == 1024 ? "1 GB" : std::to_string(mb) + " MB";
  const fs::path dir = work / ((packed ? "packed_" : "plain_") + std::to_string(mb));
  Prepare(dir, Configuration({{"TKD_LFT", "91"},
                              {"TKD_RGT", "93"},
                              {"SKD_LFT", "123"},
                              {"SKD_RGT", "125"},
                              {"WDW_END", "END"},
                              {"COMPRESSION", packed ? "ON" : "OFF"}}));
  std::printf("building the %s source%s\n", size.c_str(), packed ? ", packed" : "");
  std::fflush(stdout);
  const uint64_t bytes = uint64_t(mb) << 20;
  if (!bench::WriteDatabaseSource((dir / "BENCH.UPD").string(), bytes,
                                  bench::ShapeForSize(bytes))) {
    std::fprintf(stderr, "no real text installed, or %s cannot be written\n", dir.c_str());
    std::exit(1);
  }
  Build(dir, "BENCH");
  if (packed && with_gzip)
    GzipText(work / ("plain_" + std::to_string(mb)) / "BENCH.DB", dir / "TEXT.GZ");
  AddCases(cases, size + (packed ? " source, packed" : " source"), dir, "BENCH", "Entry 1:", packed,
           with_gzip);
}

// The cases of a run, their databases built in `work`: the user guide and
// the sources up to `largest` MB, unpacked and (unless `unpacked_only`)
// packed; a packed one twice, the second start after the first.
std::vector<Case> BuildCases(const fs::path& work, int largest, bool unpacked_only,
                             bool with_gzip) {
  std::vector<Case> cases;
  for (bool packed : {false, true}) {
    if (packed && unpacked_only) break;
    AddGuide(cases, work, packed, with_gzip);
    for (int mb : {10, 100, 1024}) {
      if (mb <= largest) AddSource(cases, work, mb, packed, with_gzip);
    }
  }
  return cases;
}

void PrintFigures(const std::vector<Case>& cases, int rounds) {
  const double guide = bench::Median(cases.front().ms);
  std::printf(
      "\nTALEMO from its start to the first screen, median of %d rounds "
      "(terminal: a pseudo-terminal of 80 x 25)\n\n",
      rounds);
  std::printf(
      "| open with `TALEMO` | time | against the user guide | `less` on the same source |\n");
  std::printf("|---|---|---|---|\n");
  for (const Case& c : cases) {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2fx", bench::Median(c.ms) / guide);
    std::printf("| %s | %s | %s | %s |\n", c.label.c_str(), Figure(bench::Median(c.ms)).c_str(),
                ratio, c.less_ms.empty() ? "-" : Figure(bench::Median(c.less_ms)).c_str());
  }
  PrintTableRows(cases);
}

}  // namespace

int main(int argc, char** argv) {
  const bool unpacked_only = argc > 1 && std::string(argv[1]) == "--unpacked";
  if (unpacked_only) {
    --argc;
    ++argv;
  }
  const int largest = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  fs::path work = argc > 3
                      ? fs::path(argv[3])
                      : fs::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()));
  fs::create_directories(work / "tmp");
  work = fs::canonical(work);
  const fs::path cache = work / "cache";
  // The starter's work directories go here, where the bench can see them.
  setenv("TMPDIR", (work / "tmp").c_str(), 1);

  const bool with_gzip = std::system("command -v gzip >/dev/null 2>&1") == 0;
  if (!with_gzip) std::printf("gzip is not installed: no packed start is set against it\n");
  std::vector<Case> cases = BuildCases(work, largest, unpacked_only, with_gzip);

  for (int round = 0; round < rounds; ++round) {
    for (Case& c : cases) {
      c.ms.push_back(StartOnce(c, cache));
      if (!c.packed) c.less_ms.push_back(LessOnce(c));
      if (!c.gz.empty()) c.gzip_ms.push_back(GzipOnce(c, work));
    }
    std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
  }

  PrintFigures(cases, rounds);
  std::size_t left = 0;
  for (const auto& entry : fs::directory_iterator(work / "tmp")) {
    if (entry.path().filename().string().starts_with("talemo")) ++left;
  }
  if (left != 0) std::printf("\n%zu work directories left behind in TMPDIR\n", left);

  if (argc <= 3) fs::remove_all(work);
  return 0;
}
