// Times TAL_IMP on two inputs, each against pandoc -t plain of the same
// input (left out, with a line that says so, when pandoc is missing) and
// against TAL_CRE building what TAL_IMP wrote:
// - every installed manual page of sections 1 to 8 (TAL_IMP --man 1 ... 8;
//   pandoc -f man on each page file, decompressed, as many at once as
//   there are processors, as TAL_IMP renders them);
// - a Markdown tree of real text (default 2,000 files in folders of 100,
//   each with headings, paragraphs, a list, a table, a code block and
//   links to other files; pandoc -f gfm on all of them in one run);
// - a file of 7,000 headings of one text, each anchor numbered apart.
// Each command runs once (a run over all manual pages takes minutes); the
// figures are wall seconds.
//
// Usage: importer_bench [markdown files] [work directory] [--no-man]
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/corpus/real_text.h"
#include "bench/corpus/shipped_files.h"
#include "bench/corpus/timing.h"

namespace {

namespace fs = std::filesystem;

// Markdown is UTF-8; the installed documentation has a few lines in other
// encodings, which TAL_IMP refuses, so they are left out here.
bool IsUtf8(const std::string& line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    const std::size_t n = b < 0x80         ? 1
                          : (b >> 5) == 6  ? 2
                          : (b >> 4) == 14 ? 3
                          : (b >> 3) == 30 ? 4
                                           : 0;
    if (n == 0 || i + n > line.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(line[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

bool HavePandoc() { return std::system("command -v pandoc >/dev/null 2>&1") == 0; }

// The tree: file k of folder k / 100 links to its neighbours and to a
// heading of the next file; its text is real text, 40 lines a file.
bool WriteTree(const fs::path& root, int files) {
  std::vector<std::string> text;
  for (std::string& line : bench::RealTextLines(78))
    if (IsUtf8(line)) text.push_back(std::move(line));
  if (text.empty()) return false;
  std::size_t at = 0;
  auto next_line = [&] {
    const std::string& line = text[at];
    at = (at + 1) % text.size();
    return line;
  };
  for (int k = 0; k < files; ++k) {
    const fs::path dir = root / ("part" + std::to_string(k / 100));
    fs::create_directories(dir);
    std::ofstream out(dir / ("page" + std::to_string(k) + ".md"), std::ios::binary);
    out << "# Page " << k << "\n\n";
    for (int section = 0; section < 3; ++section) {
      out << "## Part " << section << " of page " << k << "\n\n";
      for (int n = 0; n < 10; ++n) out << next_line() << "\n";
      out << "\nSee [the next page](../part" << (k + 1) / 100 << "/page" << (k + 1)
          << ".md#part-1-of-page-" << (k + 1) << "), [[Page " << (k + files - 1) % files
          << "]] and [a site](https://example.org/" << k << ").\n\n";
      out << "- " << next_line() << "\n- " << next_line() << "\n\n";
    }
    out << "| Name | Value |\n|---|---:|\n| a | " << k << " |\n| b | " << 2 * k << " |\n\n";
    out << "```\n" << next_line() << "\n" << next_line() << "\n```\n";
  }
  return true;
}

// Wall and processor seconds (user and system, of every program the
// command runs) of a command: on a shared machine the wall time grows with
// the load, the processor time much less.
struct Seconds {
  double wall = 0, cpu = 0;
};

double ChildrenCpu() {
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Seconds Timed(const std::string& command) {
  const double before = ChildrenCpu();
  Seconds s;
  s.wall = bench::CommandSeconds(command);
  s.cpu = ChildrenCpu() - before;
  return s;
}

void Report(const char* what, const Seconds& s) {
  std::printf("  %-42s %8.2f s wall %8.2f s processor\n", what, s.wall, s.cpu);
}

void Ratio(const char* what, const Seconds& a, const Seconds& b) {
  std::printf("  %-42s %8.2fx wall %8.2fx processor\n", what, a.wall / b.wall, a.cpu / b.cpu);
}

void Compare(const std::string& label, const std::string& import, const std::string& build,
             const std::string& pandoc) {
  const Seconds imported = Timed(import);
  const Seconds built = Timed(build);
  std::printf("%s\n", label.c_str());
  Report("TAL_IMP", imported);
  Report("TAL_CRE of its source", built);
  Ratio("TAL_IMP / TAL_CRE", imported, built);
  if (pandoc.empty()) {
    std::printf("  pandoc is not installed: its figure is left out\n");
    return;
  }
  const Seconds plain = Timed(pandoc);
  Report("pandoc -t plain of the same input", plain);
  Ratio("TAL_IMP / pandoc", imported, plain);
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
  fs::path dir = argc > 2 && argv[2][0] != '-' ? fs::path(argv[2]) : fs::path();
  bool man = true;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--no-man") man = false;
  if (dir.empty()) dir = fs::temp_directory_path() / ("tal_imp_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  bench::CopyShippedFiles(".", {"TALEMO.MSG"});
  const bool pandoc = HavePandoc();
  // After a whole command or a { group }: the input of a pipeline's last
  // program must stay the pipe.
  const std::string quiet = " </dev/null >/dev/null 2>>bench.log";

  if (!WriteTree("tree", files)) {
    std::fprintf(stderr, "no real text installed for the Markdown tree\n");
    return 1;
  }
  fs::remove_all("md");
  fs::create_directories("md");
  Compare(
      "Markdown tree of " + std::to_string(files) + " files",
      "cd md && " + std::string(TAL_IMP_PATH) + " ../tree TREE" + quiet,
      "cd md && " + std::string(TAL_CRE_PATH) + " --description bench TREE" + quiet,
      pandoc
          ? "{ find tree -name '*.md' | sort | xargs pandoc -f gfm -t plain -o /dev/null; }" + quiet
          : "");

  // Headings of one text, each claiming an anchor of its own ("Notes 2",
  // "Notes 3" ...): the naming must stay linear in their number.
  {
    std::ofstream out("same.md", std::ios::binary);
    for (int k = 0; k < 7000; ++k) out << "## Notes\n\nline " << k << "\n\n";
  }
  fs::remove_all("same");
  fs::create_directories("same");
  Compare("7,000 headings of one text",
          "cd same && " + std::string(TAL_IMP_PATH) + " ../same.md SAME" + quiet,
          "cd same && " + std::string(TAL_CRE_PATH) + " --description bench SAME" + quiet,
          pandoc ? "pandoc -f gfm -t plain -o /dev/null same.md" + quiet : "");

  if (man) {
    fs::remove_all("man");
    fs::create_directories("man");
    Compare("Manual pages of sections 1 to 8",
            "cd man && " + std::string(TAL_IMP_PATH) + " --man 1 2 3 4 5 6 7 8 ALLMAN" + quiet,
            "cd man && " + std::string(TAL_CRE_PATH) + " --description bench ALLMAN" + quiet,
            pandoc ? "{ for s in 1 2 3 4 5 6 7 8; do for d in $(manpath -q | tr : ' '); do "
                     "[ -d $d/man$s ] && find $d/man$s -type f; done; done | "
                     "xargs -P $(nproc) -n 50 sh -c 'for f; do zcat -f \"$f\" | "
                     "pandoc -f man -t plain >/dev/null 2>&1 || :; done' sh; }" +
                         quiet
                   : "");
  }
  std::printf("work directory: %s (bench.log has the programs' messages)\n", dir.c_str());
  return 0;
}
