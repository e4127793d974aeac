// Times the viewer's full-text search over every line of a database of
// about 110 MB of real text (a word that is absent, so every line is read)
// and, in the same run, grep -c -F -i on a copy of the text file with a
// line end after every line; then the all-hits scan that counts every hit
// of every entry, for the absent word and for a word common in the
// installed documentation. Usage: viewer_search_bench [megabytes]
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
#include "bench/corpus/timing.h"
#include "database/record_files.h"
#include "platform/headless.h"
#include "viewer/all_hits.h"
#include "viewer/index_list.h"
#include "viewer/startup.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 78;
constexpr int kLinesPerEntry = 100;
constexpr const char* kAbsentWord = "Zymurgiq";

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The installed licences and documentation folded at the width, repeated
// to size, so that the scan meets the letters and blanks of real documents.
void WriteDatabase(talemo::Platform& pc, int64_t lines) {
  const std::vector<std::string> real = bench::RealTextLines(kWidth);
  if (real.empty()) {
    std::fprintf(stderr, "no real text under /usr/share/doc\n");
    std::exit(1);
  }
  // The text file through the product's record writer, as a build writes
  // it; the copy for grep with a line end after every line.
  talemo::DosHandle handle = talemo::kNoHandle;
  if (pc.files().Create("BENCH", talemo::attr::kArchive, &handle) != 0) {
    std::fprintf(stderr, "cannot create BENCH\n");
    std::exit(1);
  }
  talemo::RecordWriter text(pc.files(), handle);
  std::ofstream lined("BENCH.TXT", std::ios::binary);
  std::string line;
  for (int64_t n = 0; n < lines; ++n) {
    line = real[static_cast<std::size_t>(n) % real.size()];
    text.AppendFixed(line, kWidth);
    line.resize(kWidth, ' ');
    lined.write(line.data(), kWidth);
    lined.put('\n');
  }
  const bool written = text.Flush().ok();
  if (pc.files().Close(handle) != 0 || !written) {
    std::fprintf(stderr, "cannot write BENCH\n");
    std::exit(1);
  }
  std::vector<talemo::IndexRecord> entries;
  for (int64_t first = 1; first <= lines; first += kLinesPerEntry) {
    talemo::IndexRecord r;
    r.Title = "Entry " + std::to_string(entries.size() + 1);
    r.FirstLine = static_cast<int32_t>(first);
    r.LineCount = static_cast<int16_t>(std::min<int64_t>(kLinesPerEntry, lines - first + 1));
    entries.push_back(r);
  }
  if (!talemo::WriteIndexFile(pc.files(), "BENCH.NDX", entries, talemo::MakeTrailer(kWidth, ""))
           .ok()) {
    std::fprintf(stderr, "cannot write BENCH.NDX\n");
    std::exit(1);
  }
}

double TimeViewerSearch(talemo::HeadlessPc& pc) {
  // A script that never delivers a key: every key check finds none.
  pc.Wait(1e9);
  talemo::Viewer v(pc);
  v.run.WorkName = "BENCH";
  double seconds = 0;
  pc.Run([&](talemo::Platform&) {
    talemo::OpenDatabase(v.pc, v.run, v.db);
    v.search.FullTextSearchText = "ZYMURGIQ";
    const auto start = Clock::now();
    talemo::SearchAllText(v.pc, v.run, v.windows, v.db, v.list, v.search);
    seconds = Seconds(start);
    return 0;
  });
  if (pc.recording_speaker().Tones().size() != 2) std::fprintf(stderr, "unexpected hit\n");
  return seconds;
}

struct AllHitsTime {
  double seconds = 0;
  std::size_t entries = 0;
  int64_t hits = 0;
};

AllHitsTime TimeAllHits(talemo::HeadlessPc& pc, const std::string& text) {
  pc.Wait(1e9);
  talemo::Viewer v(pc);
  v.run.WorkName = "BENCH";
  AllHitsTime time;
  pc.Run([&](talemo::Platform&) {
    talemo::OpenDatabase(v.pc, v.run, v.db);
    const auto start = Clock::now();
    const talemo::AllHits found = talemo::CountAllHits(v.pc, v.run, v.windows, v.db, text);
    time.seconds = Seconds(start);
    time.entries = found.entries.size();
    time.hits = found.total;
    return 0;
  });
  return time;
}

double TimeGrep() {
  const auto start = Clock::now();
  const std::string command =
      std::string("LC_ALL=C grep -c -F -i ") + kAbsentWord + " BENCH.TXT > GREP.OUT";
  const int status = std::system(command.c_str());
  const double seconds = Seconds(start);
  if (WEXITSTATUS(status) != 1) std::fprintf(stderr, "grep found the word?\n");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int megabytes = argc > 1 ? std::atoi(argv[1]) : 110;
  const int64_t lines = int64_t{megabytes} * 1'000'000 / kWidth;
  std::string dir = std::filesystem::temp_directory_path().string() + "/viewer_search_XXXXXX";
  if (!mkdtemp(dir.data())) return 1;
  std::filesystem::current_path(dir);
  talemo::HeadlessPc pc;
  WriteDatabase(pc, lines);
  std::printf("text file: %lld lines of %d bytes, %.1f MB, %lld entries\n",
              static_cast<long long>(lines), kWidth, static_cast<double>(lines * kWidth) / 1e6,
              static_cast<long long>((lines + kLinesPerEntry - 1) / kLinesPerEntry));
  // Warm the page cache for both files, then alternate the runs.
  TimeGrep();
  std::vector<double> viewer, grep, ratios;
  for (int pair = 0; pair < 7; ++pair) {
    talemo::HeadlessPc run_pc;
    double v = 0, g = 0;
    if (pair % 2 == 0) {
      v = TimeViewerSearch(run_pc);
      g = TimeGrep();
    } else {
      g = TimeGrep();
      v = TimeViewerSearch(run_pc);
    }
    viewer.push_back(v);
    grep.push_back(g);
    ratios.push_back(v / g);
  }
  const double median_viewer = bench::Median(viewer), median_grep = bench::Median(grep);
  std::printf("viewer SearchAllText: median %.3f s (%.0f MB/s)\n", median_viewer,
              static_cast<double>(lines * kWidth) / 1e6 / median_viewer);
  std::printf("grep -c -F -i:        median %.3f s (%.0f MB/s)\n", median_grep,
              static_cast<double>(lines * (kWidth + 1)) / 1e6 / median_grep);
  std::printf("viewer / grep over 7 alternating pairs: median %.2f (lowest %.2f, highest %.2f)\n",
              bench::Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
  // The all-hits window's scan: goal, the full list within 0.5 s.
  for (const char* word : {"ZYMURGIQ", "LICENSE"}) {
    AllHitsTime best;
    best.seconds = 1e9;
    for (int round = 0; round < 5; ++round) {
      talemo::HeadlessPc run_pc;
      const AllHitsTime t = TimeAllHits(run_pc, word);
      if (t.seconds < best.seconds) best = t;
    }
    std::printf("all hits of %-9s %.3f s (%.0f MB/s), %zu entries, %lld hits\n", word, best.seconds,
                static_cast<double>(lines * kWidth) / 1e6 / best.seconds, best.entries,
                static_cast<long long>(best.hits));
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
