// Times TALEMO's finding across the shelf, the whole program from its
// start as a user runs it: -k for a word over 100 databases of 1,000
// entries each (titles of real text), and -K --count over 10 databases of
// 100 MB of real text in all, for an absent word and a common one, against
// rg -F -i -c on the same text as files with line ends (on all cores and
// with -j1) and man -k on this machine's manual pages for the same words.
// Then TALEMO --shelf and -k over a directory of 10,000 foreign files, 100
// of them damaged indexes, each of which is named on standard error.
// Every command runs in alternating rounds; figures are medians.
// Usage: shelf_bench [megabytes]
#include <algorithm>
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

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 78;
constexpr int kRounds = 7;

void Die(const std::string& why) {
  std::fprintf(stderr, "shelf_bench: %s\n", why.c_str());
  std::exit(1);
}

// A database `stem` of `entries` entries of `lines` lines each, the
// titles and text taken in turn from `real` from line `from` on; with
// `plain`, the text also as a file of lines with line ends. The database
// goes through the product's record writers, so the bench reads what a
// build leaves.
void WriteDatabase(talemo::Platform& pc, const std::string& stem, int entries, int lines,
                   const std::vector<std::string>& real, std::size_t* from,
                   const std::string& plain = "") {
  std::vector<talemo::IndexRecord> records;
  talemo::DosHandle handle = talemo::kNoHandle;
  if (pc.files().Create(stem + ".DB", talemo::attr::kArchive, &handle) != 0)
    Die("cannot create " + stem + ".DB");
  talemo::RecordWriter text(pc.files(), handle);
  std::ofstream lined;
  if (!plain.empty()) lined.open(plain, std::ios::binary);
  std::string line;
  for (int e = 0; e < entries; ++e) {
    talemo::IndexRecord r;
    r.Title = real[*from % real.size()].substr(0, 60);
    r.FirstLine = e * lines + 1;
    r.LineCount = static_cast<int16_t>(lines);
    records.push_back(r);
    for (int n = 0; n < lines; ++n) {
      line = real[(*from)++ % real.size()];
      text.AppendFixed(line, kWidth);
      if (!plain.empty()) {
        line.resize(kWidth, ' ');
        lined.write(line.data(), kWidth);
        lined.put('\n');
      }
    }
  }
  const bool written = text.Flush().ok();
  if (pc.files().Close(handle) != 0 || !written) Die("cannot write " + stem + ".DB");
  if (!talemo::WriteIndexFile(pc.files(), stem + ".NDX", records,
                              talemo::MakeTrailer(kWidth, "Bench " + stem))
           .ok()) {
    Die("cannot write " + stem + ".NDX");
  }
}

struct Timed {
  std::string label;
  std::string command;
  std::vector<double> seconds;
};

// Each command once a round, the rounds alternating, so that all meet the
// same state of the machine.
void RunRounds(std::vector<Timed>& timed) {
  for (int round = 0; round < kRounds; ++round) {
    for (Timed& t : timed) t.seconds.push_back(bench::CommandSeconds(t.command));
  }
}

void Print(const std::vector<Timed>& timed) {
  for (const Timed& t : timed) {
    std::printf("  %-44s median %7.1f ms (lowest %.1f, highest %.1f)\n", t.label.c_str(),
                1000 * bench::Median(t.seconds),
                1000 * *std::min_element(t.seconds.begin(), t.seconds.end()),
                1000 * *std::max_element(t.seconds.begin(), t.seconds.end()));
  }
}

double Ratio(const Timed& a, const Timed& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.seconds.size(); ++i) ratios.push_back(a.seconds[i] / b.seconds[i]);
  return bench::Median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
  const std::vector<std::string> real = bench::RealTextLines(kWidth);
  if (real.empty()) Die("no real text under /usr/share/doc");
  std::string dir = fs::temp_directory_path().string() + "/shelf_bench_XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) Die("cannot make a work directory");
  fs::current_path(dir);
  fs::create_directories("titles");
  fs::create_directories("texts");
  fs::create_directories("plain");
  talemo::HeadlessPc pc;
  std::size_t from = 0;
  for (int d = 0; d < 100; ++d) {
    WriteDatabase(pc, "titles/T" + std::to_string(d), 1000, 1, real, &from);
  }
  // 10 databases of entries of 100 lines, 100 MB of text in all.
  const int64_t lines = megabytes * 1000 * 1000 / (kWidth + 1) / 10;
  for (int d = 0; d < 10; ++d) {
    WriteDatabase(pc, "texts/K" + std::to_string(d), static_cast<int>(lines / 100), 100, real,
                  &from, "plain/K" + std::to_string(d) + ".txt");
  }
  // A shelf of foreign and damaged files: 10,000 files of which 100 are
  // indexes that are none, beside one good database.
  fs::create_directories("foreign");
  for (int n = 0; n < 10000; ++n) {
    const std::string name = "foreign/F" + std::to_string(n) + (n % 100 == 0 ? ".NDX" : ".TXT");
    std::ofstream(name, std::ios::binary) << "not a database " << n;
  }
  WriteDatabase(pc, "foreign/GOOD", 1000, 1, real, &from);
  const std::string talemo = std::string(TALEMO_PROGRAM) + " ";
  const std::string quiet = " >/dev/null 2>&1; true";
  std::printf("shelf_bench: %lld MB of text in 10 databases; 100 databases of 1,000 titles\n",
              static_cast<long long>(megabytes));
  for (const char* word : {"license", "zymurgiq"}) {
    std::vector<Timed> titles = {
        {std::string("TALEMO -k ") + word + " (100 x 1,000 titles)",
         "TALEMO_PATH=titles " + talemo + "-k " + word + quiet,
         {}},
        {std::string("man -k ") + word, std::string("man -k ") + word + quiet, {}},
    };
    RunRounds(titles);
    std::printf("-k %s:\n", word);
    Print(titles);
    std::vector<Timed> texts = {
        {std::string("TALEMO -K --count ") + word,
         "TALEMO_PATH=texts " + talemo + "-K --count " + word + quiet,
         {}},
        {std::string("rg -F -i -c ") + word,
         std::string("rg -F -i -c ") + word + " plain" + quiet,
         {}},
        {std::string("rg -F -i -c -j1 ") + word,
         std::string("rg -F -i -c -j1 ") + word + " plain" + quiet,
         {}},
    };
    RunRounds(texts);
    std::printf("-K %s:\n", word);
    Print(texts);
    std::printf("  TALEMO -K / rg -j1: median %.2f; / rg: %.2f\n", Ratio(texts[0], texts[2]),
                Ratio(texts[0], texts[1]));
  }
  std::vector<Timed> foreign = {
      {"TALEMO --shelf (10,000 foreign files)",
       "TALEMO_PATH=foreign " + talemo + "--shelf" + quiet,
       {}},
      {"TALEMO -k license (the same shelf)",
       "TALEMO_PATH=foreign " + talemo + "-k license" + quiet,
       {}},
  };
  RunRounds(foreign);
  std::printf("a shelf of damaged and foreign files:\n");
  Print(foreign);
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
