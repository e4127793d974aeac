// Times TAL_IMP on two inputs, each against pandoc -t plain of the same
// input (left out, with a line that says so, when pandoc is missing) and
// against TAL_CRE building what TAL_IMP wrote:
// - every installed manual page of sections 1 to 8 (TAL_IMP --man 1 ... 8;
//   pandoc -f man on each page file, decompressed, as many at once as
//   there are processors, as TAL_IMP renders them);
// - a Markdown tree of real text (default 2,000 files in folders of 100,
//   each with headings, paragraphs, a list, a table, a code block and
//   links to other files; pandoc -f gfm on all of them in one run).
// Each command runs once (a run over all manual pages takes minutes); the
// figures are wall seconds.
//
// Usage: importer_bench [markdown files] [work directory] [--no-man]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/corpus/real_text.h"
#include "bench/corpus/timing.h"

namespace {

namespace fs = std::filesystem;

bool HavePandoc() { return std::system("command -v pandoc >/dev/null 2>&1") == 0; }

// The tree: file k of folder k / 100 links to its neighbours and to a
// heading of the next file; its text is real text, 40 lines a file.
bool WriteTree(const fs::path& root, int files) {
  const std::vector<std::string> text = bench::RealTextLines(78);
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

void Report(const char* what, double seconds, double reference) {
  std::printf("%-44s %8.2f s", what, seconds);
  if (reference > 0) std::printf("   %.2fx", seconds / reference);
  std::printf("\n");
}

void Compare(const std::string& label, const std::string& import, const std::string& build,
             const std::string& pandoc) {
  const double imported = bench::CommandSeconds(import);
  const double built = bench::CommandSeconds(build);
  std::printf("%s\n", label.c_str());
  Report("  TAL_IMP", imported, 0);
  Report("  TAL_CRE of its source (TAL_IMP against it)", built, 0);
  std::printf("  %-42s %.2fx\n", "TAL_IMP / TAL_CRE", imported / built);
  if (pandoc.empty()) {
    std::printf("  pandoc is not installed: its figure is left out\n");
    return;
  }
  const double plain = bench::CommandSeconds(pandoc);
  Report("  pandoc -t plain of the same input", plain, 0);
  std::printf("  %-42s %.2fx\n", "TAL_IMP / pandoc", imported / plain);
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
  fs::copy_file(TALEMO_DATA_DIR "/TALEMO.MSG", "TALEMO.MSG", fs::copy_options::overwrite_existing);
  const bool pandoc = HavePandoc();
  const std::string quiet = " </dev/null >/dev/null 2>>bench.log";

  if (!WriteTree("tree", files)) {
    std::fprintf(stderr, "no real text installed for the Markdown tree\n");
    return 1;
  }
  fs::remove_all("md");
  fs::create_directories("md");
  Compare("Markdown tree of " + std::to_string(files) + " files",
          "cd md && " + std::string(TAL_IMP_PATH) + " ../tree TREE" + quiet,
          "cd md && " + std::string(TAL_CRE_PATH) + " --description bench TREE" + quiet,
          pandoc ? "find tree -name '*.md' | sort | xargs pandoc -f gfm -t plain -o /dev/null" +
                       quiet
                 : "");

  if (man) {
    fs::remove_all("man");
    fs::create_directories("man");
    Compare("Manual pages of sections 1 to 8",
            "cd man && " + std::string(TAL_IMP_PATH) + " --man 1 2 3 4 5 6 7 8 ALLMAN" + quiet,
            "cd man && " + std::string(TAL_CRE_PATH) + " --description bench ALLMAN" + quiet,
            pandoc ? "for s in 1 2 3 4 5 6 7 8; do for d in $(manpath -q | tr : ' '); do "
                     "[ -d $d/man$s ] && find $d/man$s -type f; done; done | "
                     "xargs -P $(nproc) -n 50 sh -c 'for f; do zcat -f \"$f\" | "
                     "pandoc -f man -t plain >/dev/null 2>&1 || :; done' sh" +
                         quiet
                   : "");
  }
  std::printf("work directory: %s (bench.log has the programs' messages)\n", dir.c_str());
  return 0;
}
