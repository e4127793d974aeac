// The shared scratch directory and database of the fuzz targets.
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "builder/source_check.h"
#include "builder/tal_cre.h"
#include "importer/tal_imp.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "tests/common/built_database.h"
#include "tests/common/temporary_directory.h"
#include "updater/tal_upd.h"
#include "viewer/viewer.h"

namespace talemo::fuzzing {

namespace {

// Anchors and links in the shipped settings' marks (16/17 and 174/175,
// windows ended by a line of three 196s).
std::string SourceFile() {
  // The first entry links to both anchors below, so the undamaged database holds links that
  // resolve, for the viewer's key script to follow.
  std::string s = "First entry\r\nSee \xAEsecond place\xAF and \xAEthird\xAF for more.\r\n";
  // With its title and link line these make an entry of 26 lines, which gives the paging keys text
  // to move through.
  for (int i = 0; i < 24; ++i) s += "alpha line " + std::to_string(i) + "\r\n";
  // The second entry's window is ended by the line of 196s; the third entry has no such line after
  // its anchor, so both forms get built.
  s += "@#$\r\nSecond entry\r\n\x10second place\x11 is here\r\nbeta words\r\n\xC4\xC4\xC4\r\n";
  s += "@#$\r\nThird entry\r\n\x10third\x11\r\ngamma\r\n\xAEsecond place\xAF again\r\n";
  return s;
}

// The scratch directory must be entered first, because the build works in the current directory.
// The 3 is the number of entries in SourceFile() and has to change with it.
testing_support::BuiltDatabase BuildDatabase() {
  EnterScratchDirectory();
  testing_support::BuiltDatabase database(TALEMO_DATA_DIR, SourceFile(), "Fuzz", 3);
  if (!database.ok()) std::abort();  // no database, or its source made no keys
  return database;
}

// The first call builds the database and so enters the scratch directory; later calls return the
// same one. A target that calls LayDatabase() or Pristine() therefore needs no
// EnterScratchDirectory() of its own afterwards.
const testing_support::BuiltDatabase& Database() {
  static const testing_support::BuiltDatabase built = BuildDatabase();
  return built;
}

}  // namespace

void EnterScratchDirectory() {
  // One for the whole run, removed at its end.
  using testing_support::TemporaryDirectory;
  static const TemporaryDirectory scratch("talemo-fuzz", TemporaryDirectory::Enter::kYes);
  if (!scratch.ok()) std::abort();
}

void WriteFile(const std::string& name, std::string_view bytes) {
  // Binary mode keeps the fuzzer's bytes as they are, and the temporary stream closes at the end
  // of the statement, so the program run next sees the whole file.
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, so callers cannot tell a missing file
// from an empty one.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::map<std::string, std::string>& Pristine() { return Database().files(); }

void LayDatabase(const std::string& name, std::string_view bytes) { Database().Lay(name, bytes); }

void RunViewer() {
  using namespace scan;
  HeadlessPc pc;
  pc.Ext(kDown).Ext(kPgDn).Ext(kEnd).Ext(kHome).Wait(0.3);
  pc.Keys("\r").Wait(0.3).Ext(kPgDn).Ext(kEnd).Ext(kHome).Ext(kAltP).Wait(0.3);
  pc.Ext(kRight).Keys("\r").Wait(0.3).Ext(kPgDn).Ext(kEnd).Keys("\x1b").Wait(0.3);
  // In the undamaged text "gamma" stands in the third entry alone, so this search has something to
  // find.
  pc.Keys("\x1b").Wait(0.3).Ext(kF9).Wait(0.3).Keys("gamma\r").Wait(0.5);
  pc.Keys("\r").Wait(0.3).Ext(kEnd).Keys("\r").Wait(0.3).Ext(kPgDn).Keys("\x1b").Wait(0.3);
  pc.Keys("\x1b").Wait(0.3).Ext(kEnd).Keys("\r").Wait(0.3).Ext(kEnd).Ext(kPgDn);
  // The run's result is dropped: with a damaged file the viewer may refuse to start or be left
  // waiting for a key. Only a crash or a control byte in a report counts as a failure.
  const std::vector<std::string> args = {"DB/X//LIST/DB"};
  (void)pc.Run([&](Platform& p) { return TalOvlMain(p, args); });
  RequirePlainReports(pc, "TAL_OVL");
}

void RunUpdater() {
  HeadlessPc pc;
  pc.SetInteractive(false);
  const std::vector<std::string> args = {"DB"};
  (void)pc.Run([&](Platform& p) { return TalUpdMain(p, args); });
  RequirePlainReports(pc, "TAL_UPD");
}

void RunUpdaterAndViewer(const std::string& name, const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LayDatabase(name, bytes);
  RunUpdater();
  // Laid a second time because the updater writes into the same directory; the viewer must meet
  // the fuzzer's bytes beside pristine files, not what the updater left.
  LayDatabase(name, bytes);
  RunViewer();
}

void RequirePlainReports(const HeadlessPc& pc, const char* program) {
  for (const std::string& line : pc.Reports()) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Where char is signed, a byte from 0x80 up would be negative and pass for one below 0x20,
      // so every UTF-8 report would abort.
      const auto c = static_cast<unsigned char>(line[i]);
      // C2 9B is such a pair and aborts, while C2 AB, a quotation mark, passes. The length test
      // keeps a line that ends in C2 from being read past its end.
      const bool c1 = c == 0xC2 && i + 1 < line.size() &&
                      static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                      static_cast<unsigned char>(line[i + 1]) <= 0x9F;
      if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F || c1) {
        std::fprintf(stderr, "%s reported a control byte 0x%02X at %zu of: %s\n", program, c, i,
                     line.c_str());
        std::abort();
      }
    }
  }
}

void ImportAndBuild(std::vector<std::string> import_args,
                    const std::map<std::string, std::string>& renderings) {
  std::error_code ignored;
  for (const char* name :
       {"OUT.UPD", "OUT.BAK", "OUT.NDX", "OUT.DB", "OUT.KEY", "OUT.CHR", "OUT.DBC", "TALEMO.CFG"})
    std::filesystem::remove(name, ignored);
  // Pristine() builds the database on its first call, which also enters the scratch directory.
  WriteFile("TALEMO.MSG", Pristine().at("TALEMO.MSG"));  // the builder's messages
  // The page files exist but stay empty; their text reaches the importer only through the handler
  // below.
  for (const auto& [name, rendering] : renderings) WriteFile(name, "");
  HeadlessPc pc;
  pc.SetInteractive(false);
  // Plays man: the last argument names the page, and its rendering goes to the file the call names
  // for output. The return value tells whether the command could be run, apart from the exit code.
  pc.recording_shell().SetHandler([&](const CommandLine& call, int* exit_code) {
    *exit_code = 0;
    const auto page = renderings.find(call.arguments.empty() ? "" : call.arguments.back());
    if (call.program != "man" || page == renderings.end()) return 2;  // no such program
    return WriteWholeFile(pc.files(), call.output, page->second);
  });
  import_args.emplace_back("OUT");
  const std::optional<int> imported =
      pc.Run([&](Platform& p) { return TalImpMain(p, import_args); });
  RequirePlainReports(pc, "TAL_IMP");
  // An import that refuses its input, or ends without a status, is a valid outcome; the promise
  // covers only sources it wrote.
  if (imported != 0) return;
  // Leaves only the builder's lines for the search and the printout below.
  pc.ClearReports();
  const std::vector<std::string> build = {"--charset", "UTF-8", "OUT"};
  const std::optional<int> built = pc.Run([&](Platform& p) { return TalCreMain(p, build); });
  RequirePlainReports(pc, "TAL_CRE");
  // What the import's names and markers promise: every anchor a key of its
  // own, every link resolved to one, no marker character in the text. The
  // builder's summary line counts each kind by the words of its row.
  bool broken = built != 0;
  for (const FindingKind kind :
       {FindingKind::kAnchorWithoutKey, FindingKind::kDeadLink, FindingKind::kSameKey,
        FindingKind::kUnbalanced, FindingKind::kMarkerInText}) {
    // The enum value is the index into the table, so the rows must stay in the order of the kinds.
    const char* words = kFindingKindRows[static_cast<std::size_t>(kind)].one;
    // Only lines that begin with the program's name are searched, so a warning that quotes fuzzed
    // text with the same words does not count.
    for (const std::string& line : pc.Reports())
      broken |= line.rfind("TAL_CRE: ", 0) == 0 && line.find(words) != std::string::npos;
  }
  if (!broken) return;
  for (const std::string& line : pc.Reports()) std::fprintf(stderr, "%s\n", line.c_str());
  std::fprintf(stderr, "TAL_CRE refused the source that TAL_IMP wrote, or found it broken\n");
  std::abort();
}

}  // namespace talemo::fuzzing
