// The edit cycle with the real programs from the build's bin folder, run as
// a script runs them (no terminal, standard input at its end): TAL_CRE
// builds a database, TAL_UPD turns it back into its source, TAL_CRE
// rebuilds it, and the rebuilt index (Bookmarks aside), text and key files
// are the first ones byte for byte, packed with LHA.EXE or not.
#include <gtest/gtest.h>
#include <strings.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "database/records.h"
#include "platform/cp437.h"
#include "tests/common/file_bytes.h"
#include "tests/common/program_run.h"
#include "tests/common/stored_database.h"
#include "tests/common/temporary_directory.h"
#include "tests/common/test_database.h"

namespace talemo {
namespace {

namespace fs = std::filesystem;

using testing_support::Read;
using testing_support::Write;

// The entry of `dir` called `name` in any letter case (the archiver may
// spell the text file its own way); empty when there is none.
fs::path FindNoCase(const fs::path& dir, const std::string& name) {
  for (const auto& e : fs::directory_iterator(dir))
    if (::strcasecmp(e.path().filename().c_str(), name.c_str()) == 0) return e.path();
  return {};
}

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs a program in `dir` without a terminal: standard input at its end.
Outcome RunProgram(const fs::path& dir, const std::vector<std::string>& argv) {
  const testing_support::ProgramResult r =
      testing_support::RunProgram({.program = argv.at(0),
                                   .args = {argv.begin() + 1, argv.end()},
                                   .folder = dir.string(),
                                   .error_into_output = true});
  return {r.status, r.output};
}

// The source as the updater writes it back: each line without its trailing
// blanks, turned by `line_as_written`, and ended by `line_end`.
std::string AsWritten(const std::string& source, const std::string& line_end = "\r\n",
                      std::string (*line_as_written)(std::string_view) = nullptr) {
  std::string out;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find("\r\n", start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    line.erase(line.find_last_not_of(' ') + 1);
    out += (line_as_written ? line_as_written(line) : line) + line_end;
    start = end + 2;
  }
  return out;
}
std::string WithoutTrailingBlanks(const std::string& source) { return AsWritten(source); }

// The index with every Bookmark set to 1, as the builder writes it.
std::string BookmarksReset(std::string index) {
  for (int k = 1; static_cast<std::size_t>(k) * index_layout::kRecordSize <= index.size(); ++k)
    index = testing_support::WithBookmark(std::move(index), k, 1);
  return index;
}

const char kSmallSource[] =
    "Small database\r\n"
    "  An indented line with an anchor: \x10"
    "First Place\x11\r\n"
    "  and the window's text\r\n"
    "\xc4\xc4\xc4\xc4\xc4 end of the window\r\n"
    "A link back to \xae"
    "first place\xaf and one to \xae\"two  words\"\xaf\r\n"
    "@#$\r\n"
    "Second entry\r\n"
    "\x10\"Two  Words\"\x11\r\n"
    "\r\n"
    "\xc4\xc4\xc4\r\n"
    "@#$\r\n"
    "@#$\r\n"  // the title line of an entry, although it looks like a marker
    "@#$\r\n"
    "\r\n";  // a last entry with an empty title

// The source by name and whether packing is on; a string rather than a
// pointer, which gtest would print by its address.
class EditCycle : public ::testing::TestWithParam<std::tuple<std::string, bool>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporary_.ok());
    root_ = temporary_.path();
    work_ = root_ / "work";
    fs::create_directories(work_);
    fs::copy_file(TALEMO_DATA_DIR "/TALEMO.MSG", work_ / "TALEMO.MSG");
  }

  // The sample configuration with packing on or off, and WDW_END replaced
  // when asked.
  void Configure(bool packing, const std::string& window_end = {},
                 const std::string& more_lines = {}) {
    std::string cfg = Read(TALEMO_DATA_DIR "/TALEMO.CFG");
    auto replace = [&](const std::string& key, const std::string& value) {
      std::size_t at = cfg.find("\n" + key + "=");
      ASSERT_NE(at, std::string::npos) << key;
      std::size_t end = cfg.find_first_of("\r\n", at + 1);
      cfg.replace(at + 1, end - at - 1, key + "=" + value);
    };
    replace("COMPRESSION", packing ? "ON" : "OFF");
    if (!window_end.empty()) replace("WDW_END", window_end);
    Write(work_ / "TALEMO.CFG", cfg + more_lines);
  }

  void Build(const std::string& name, const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv = {TAL_CRE_PATH, "--description", "Edit cycle"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(name);
    Outcome o = RunProgram(work_, argv);
    ASSERT_EQ(o.status, 0) << o.output;
  }
  void Update(const std::string& name) {
    Outcome o = RunProgram(work_, {TAL_UPD_PATH, name});
    ASSERT_EQ(o.status, 0) << o.output;
  }

  // The user's source, from before the last build.
  void WriteOlderSource(const std::string& name) {
    Write(work_ / (name + ".UPD"), "an older source");
    fs::last_write_time(work_ / (name + ".UPD"),
                        fs::last_write_time(work_ / (name + ".NDX")) - std::chrono::hours(1));
  }

  // The text file of the database: NAME.DB, or what NAME.DBC holds.
  std::string TextFile(const std::string& name, bool packed) {
    if (!packed) return Read(work_ / (name + ".DB"));
    const fs::path out = root_ / "unpacked";
    fs::remove_all(out);
    fs::create_directories(out);
    fs::copy_file(work_ / (name + ".DBC"), out / (name + ".DBC"));
    Outcome o = RunProgram(out, {LHA_EXE_PATH, "e", "/n2", "/m", "/w", name + ".DBC"});
    EXPECT_EQ(o.status, 0) << o.output;
    const fs::path text = FindNoCase(out, name + ".DB");
    EXPECT_FALSE(text.empty()) << "the archive holds no " << name << ".DB";
    return text.empty() ? std::string() : Read(text);
  }

  testing_support::TemporaryDirectory temporary_{"talemo-cycle"};
  fs::path root_, work_;
};

TEST_P(EditCycle, RebuildingTheUpdatedSourceGivesTheSameDatabase) {
  const std::string which = std::get<0>(GetParam());
  const bool packing = std::get<1>(GetParam());
  const std::string name = which == "guide" ? "TALEMO" : "SMALL";
  const std::string source =
      which == "guide" ? Read(TALEMO_DATA_DIR "/TALEMO.UPD") : std::string(kSmallSource);
  ASSERT_FALSE(source.empty());
  Configure(packing);
  Write(work_ / (name + ".UPD"), source);

  ASSERT_NO_FATAL_FAILURE(Build(name));
  if (packing) {
    EXPECT_TRUE(fs::exists(work_ / (name + ".DBC")));
    EXPECT_TRUE(FindNoCase(work_, name + ".DB").empty()) << "packing left the text file";
  }
  const std::string index = Read(work_ / (name + ".NDX"));
  const std::string keys = Read(work_ / (name + ".KEY"));
  const std::string text = TextFile(name, packing);
  ASSERT_FALSE(keys.empty()) << "the source should have keys";
  if (which == "guide") {
    // A record for each entry (a marker line starts every one but the
    // first) and the trailer, whatever the guide holds.
    std::size_t entries = 1;
    for (std::size_t at = source.find("\n@#$"); at != std::string::npos;
         at = source.find("\n@#$", at + 1)) {
      ++entries;
    }
    const testing_support::StoredIndex built =
        testing_support::ReadStoredIndex(work_ / (name + ".NDX"));
    EXPECT_TRUE(built.ok()) << built.problem;
    EXPECT_EQ(built.entries.size(), entries);
  }

  // The viewer has set a bookmark; the updater leaves it behind.
  Write(work_ / (name + ".NDX"), testing_support::WithBookmark(index, 2, 7));
  // The user's source file is replaced.
  WriteOlderSource(name);

  ASSERT_NO_FATAL_FAILURE(Update(name));
  EXPECT_EQ(Read(work_ / (name + ".UPD")), WithoutTrailingBlanks(source));
  if (packing) {
    EXPECT_TRUE(FindNoCase(work_, name + ".DB").empty()) << "the unpacked text file stayed";
    EXPECT_TRUE(fs::exists(work_ / (name + ".DBC")));
  } else {
    EXPECT_TRUE(fs::exists(work_ / (name + ".DB")));
  }

  ASSERT_NO_FATAL_FAILURE(Build(name));
  EXPECT_EQ(BookmarksReset(Read(work_ / (name + ".NDX"))), BookmarksReset(index));
  EXPECT_EQ(Read(work_ / (name + ".KEY")), keys);
  EXPECT_EQ(TextFile(name, packing), text);
}

INSTANTIATE_TEST_SUITE_P(SourcesAndPacking, EditCycle,
                         ::testing::Combine(::testing::Values("guide", "small"), ::testing::Bool()),
                         [](const auto& case_info) {
                           return std::string(std::get<0>(case_info.param)) +
                                  (std::get<1>(case_info.param) ? "Packed" : "Plain");
                         });

// A source written in UTF-8 with LF line ends, as a modern editor keeps
// it: the database is the one its code-page-437 twin builds, byte for byte,
// and the updater gives the UTF-8 source back byte for byte.
class Utf8Cycle : public EditCycle {};

// The small source in UTF-8: the anchor and link characters, the
// window-end line and a few letters by their glyphs.
const char kSmallUtf8[] =
    "Small database, caf\xC3\xA9 \xC3\xA0 la carte\n"
    "  An indented line with an anchor: \xE2\x96\xBA"
    "First Place\xE2\x97\x84\n"
    "  and the window's text, \xCE\xB1 \xE2\x89\xA4 \xC3\x9F\n"
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 end of the window\n"
    "A link back to \xC2\xAB"
    "first place\xC2\xBB and one to \xC2\xAB\"two  words\"\xC2\xBB\n"
    "@#$\n"
    "Second entry \xE2\x98\xBA\n"
    "\xE2\x96\xBA\"Two  Words\"\xE2\x97\x84\n"
    "\n"
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80";
// The same in code page 437 with CR LF.
const char kSmall437[] =
    "Small database, caf\x82 \x85 la carte\r\n"
    "  An indented line with an anchor: \x10"
    "First Place\x11\r\n"
    "  and the window's text, \xE0 \xF3 \xE1\r\n"
    "\xC4\xC4\xC4\xC4\xC4 end of the window\r\n"
    "A link back to \xAE"
    "first place\xAF and one to \xAE\"two  words\"\xAF\r\n"
    "@#$\r\n"
    "Second entry \x01\r\n"
    "\x10\"Two  Words\"\x11\r\n"
    "\r\n"
    "\xC4\xC4\xC4";

// A code-page-437 source as the updater writes it in UTF-8 with LF.
std::string Utf8Lines(const std::string& cp437) { return AsWritten(cp437, "\n", Cp437ToUtf8); }

TEST_P(Utf8Cycle, AUtf8SourceBuildsTheSameDatabaseAndComesBackByteForByte) {
  const std::string which = std::get<0>(GetParam());
  const bool packing = std::get<1>(GetParam());
  const std::string name = which == "guide" ? "TALEMO" : "SMALL";
  const std::string cp437 =
      which == "guide" ? Read(TALEMO_DATA_DIR "/TALEMO.UPD") : std::string(kSmall437);
  // The updater ends the last line too.
  const std::string utf8 = which == "guide" ? Utf8Lines(cp437) : std::string(kSmallUtf8) + "\n";

  Configure(packing);
  Write(work_ / (name + ".UPD"), cp437);
  ASSERT_NO_FATAL_FAILURE(Build(name));
  const std::string index = Read(work_ / (name + ".NDX"));
  const std::string keys = Read(work_ / (name + ".KEY"));
  const std::string text = TextFile(name, packing);
  ASSERT_FALSE(keys.empty());

  Configure(packing, {}, "CHARSET=UTF-8\r\nLINE_ENDS=LF\r\n");
  Write(work_ / (name + ".UPD"), utf8);
  ASSERT_NO_FATAL_FAILURE(Build(name));
  EXPECT_EQ(Read(work_ / (name + ".NDX")), index);
  EXPECT_EQ(Read(work_ / (name + ".KEY")), keys);
  EXPECT_EQ(TextFile(name, packing), text);

  WriteOlderSource(name);
  ASSERT_NO_FATAL_FAILURE(Update(name));
  EXPECT_EQ(Read(work_ / (name + ".UPD")), utf8);

  // --charset overrides the setting both ways.
  Configure(packing);
  ASSERT_NO_FATAL_FAILURE(Build(name, {"--charset", "UTF-8"}));
  EXPECT_EQ(Read(work_ / (name + ".KEY")), keys);
  Outcome o = RunProgram(work_, {TAL_UPD_PATH, "--charset", "CP437", name});
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(Read(work_ / (name + ".UPD")), WithoutTrailingBlanks(cp437));
}

INSTANTIATE_TEST_SUITE_P(SourcesAndPacking, Utf8Cycle,
                         ::testing::Combine(::testing::Values("guide", "small"), ::testing::Bool()),
                         [](const auto& case_info) {
                           return std::string(std::get<0>(case_info.param)) +
                                  (std::get<1>(case_info.param) ? "Packed" : "Plain");
                         });

// An editor's byte-order mark at the start of a UTF-8 source (and of
// TALEMO.CFG) is no text: the database is the one the source without it
// builds, nothing is warned of, and the updater writes the mark back at the
// start of a source that had one, and none where there was none.
TEST_F(Utf8Cycle, AByteOrderMarkIsPassedOverAndKeptOnTheWayBack) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string utf8 = std::string(kSmallUtf8) + "\n";
  Configure(false, {}, "CHARSET=UTF-8\r\nLINE_ENDS=LF\r\n");
  Write(work_ / "SMALL.UPD", utf8);
  ASSERT_NO_FATAL_FAILURE(Build("SMALL"));
  const std::string index = Read(work_ / "SMALL.NDX");
  const std::string text = Read(work_ / "SMALL.DB");

  Write(work_ / "TALEMO.CFG", bom + Read(work_ / "TALEMO.CFG"));
  Write(work_ / "SMALL.UPD", bom + utf8);
  Outcome o = RunProgram(work_, {TAL_CRE_PATH, "--description", "Edit cycle", "SMALL"});
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(o.output.find("warning"), std::string::npos) << o.output;
  EXPECT_EQ(Read(work_ / "SMALL.NDX"), index);
  EXPECT_EQ(Read(work_ / "SMALL.DB"), text);
  EXPECT_FALSE(fs::exists(work_ / "SMALL.CHR"));

  Write(work_ / "SMALL.UPD", bom + "an older source");
  fs::last_write_time(work_ / "SMALL.UPD",
                      fs::last_write_time(work_ / "SMALL.NDX") - std::chrono::hours(1));
  ASSERT_NO_FATAL_FAILURE(Update("SMALL"));
  EXPECT_EQ(Read(work_ / "SMALL.UPD"), bom + utf8);

  WriteOlderSource("SMALL");
  ASSERT_NO_FATAL_FAILURE(Update("SMALL"));
  EXPECT_EQ(Read(work_ / "SMALL.UPD"), utf8);
}

// FNV-1a, 64 bits: enough to tell two files apart in a test.
uint64_t Digest(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325u;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3u;
  }
  return h;
}

// The guide as it shipped when the character sets came, and the digests of
// the files that the builder made from it then with the shipped TALEMO.CFG:
// a code-page-437 source builds the same bytes as it always did.
TEST_F(EditCycle, TheGuideInCodePage437BuildsTheBytesItAlwaysBuilt) {
  const std::string guide = Read(TALEMO_TESTS_DIR "/updater/data/TALEMO.UPD");
  ASSERT_EQ(guide.size(), 41774u);
  ASSERT_EQ(Digest(guide), 0xa7d627c21eac2001u) << "the frozen guide was changed";
  Configure(false);
  Write(work_ / "TALEMO.UPD", guide);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--charset", "CP437"}}) {
    ASSERT_NO_FATAL_FAILURE(Build("TALEMO", options));
    EXPECT_EQ(Digest(Read(work_ / "TALEMO.NDX")), 0x030ce85652e6c4f2u);
    EXPECT_EQ(Digest(Read(work_ / "TALEMO.DB")), 0x26d2a63517c790a5u);
    EXPECT_EQ(Digest(Read(work_ / "TALEMO.KEY")), 0x0fd915266c53ebe3u);
  }
}

// A generated source of some 20 MB: entries from one line to more than a
// read of the text file holds, lines from empty to the longest, so that
// the updater's blocks end inside entries and inside their lines' runs.
// Its source comes back byte for byte.
TEST_F(EditCycle, ALargeSourceComesBackByteForByte) {
  std::mt19937 random(26);
  const std::string words[] = {"harbour", "quay", "a", "of", "lighthouse", "the", "Tide", "x"};
  std::string source;
  source.reserve(21'000'000);
  for (int entry = 1; source.size() < 20'000'000; ++entry) {
    if (entry > 1) source += "@#$\r\n";
    source += "Entry " + std::to_string(entry) + "\r\n";
    const std::size_t lines = entry % 97 == 0 ? 20000 : random() % 400;
    for (std::size_t l = 0; l < lines; ++l) {
      std::string line;
      const std::size_t length = entry % 5 == 0 && l == 0 ? 120 : random() % 110;
      while (line.size() < length) line += words[random() % std::size(words)] + " ";
      line.resize(length);
      line.erase(line.find_last_not_of(' ') + 1);
      source += line + "\r\n";
    }
  }
  Configure(false);
  Write(work_ / "LARGE.UPD", source);
  ASSERT_NO_FATAL_FAILURE(Build("LARGE"));
  fs::remove(work_ / "LARGE.UPD");
  ASSERT_NO_FATAL_FAILURE(Update("LARGE"));
  const std::string back = Read(work_ / "LARGE.UPD");
  EXPECT_EQ(back.size(), source.size());
  EXPECT_TRUE(back == source) << "the updated source differs from the one built";
}

// The corners of the format where the cycle cannot give the same database.
class EditCycleCorner : public EditCycle {};

// Entry k (from 1) of the index file at `path`, as the readers take it.
IndexRecord EntryOf(const fs::path& path, int k) {
  const testing_support::StoredIndex index = testing_support::ReadStoredIndex(path);
  EXPECT_TRUE(index.ok()) << index.problem;
  EXPECT_LE(static_cast<std::size_t>(k), index.entries.size()) << path;
  return static_cast<std::size_t>(k) <= index.entries.size()
             ? index.entries[static_cast<std::size_t>(k - 1)]
             : IndexRecord{};
}

TEST_F(EditCycleCorner, AnEmptyFirstEntryComesBackTitledByTheMarker) {
  Configure(false);
  Write(work_ / "CORNER.UPD", "@#$ Preface\r\nBody\r\n");
  ASSERT_NO_FATAL_FAILURE(Build("CORNER"));
  IndexRecord first = EntryOf(work_ / "CORNER.NDX", 1);
  EXPECT_EQ(first.Title, "@#$ Preface");
  EXPECT_EQ(first.LineCount, 0);

  ASSERT_NO_FATAL_FAILURE(Update("CORNER"));
  EXPECT_EQ(Read(work_ / "CORNER.UPD"), "@#$\r\nBody\r\n");
  ASSERT_NO_FATAL_FAILURE(Build("CORNER"));
  const fs::path index = work_ / "CORNER.NDX";
  EXPECT_EQ(EntryOf(index, 1).Title, "@#$");
  EXPECT_EQ(EntryOf(index, 1).LineCount, 0);
  EXPECT_EQ(EntryOf(index, 2).Title, "Body");
}

// The edit cycle with BOOKMARKS=KEEP: a bookmark the viewer set survives
// the update and the rebuild of an entry that kept its title.
TEST_F(EditCycleCorner, BookmarksKeptOverTheCycleWhenAsked) {
  Configure(false);
  Write(work_ / "TALEMO.CFG", Read(work_ / "TALEMO.CFG") + "BOOKMARKS=KEEP\r\n");
  Write(work_ / "SMALL.UPD", kSmallSource);
  ASSERT_NO_FATAL_FAILURE(Build("SMALL"));
  // The first entry has 5 lines.
  Write(work_ / "SMALL.NDX", testing_support::WithBookmark(Read(work_ / "SMALL.NDX"), 1, 3));
  ASSERT_NO_FATAL_FAILURE(Update("SMALL"));
  Outcome o = RunProgram(work_, {TAL_CRE_PATH, "--description", "Edit cycle", "SMALL"});
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("SMALL.NDX: 1 bookmark carried over"), std::string::npos) << o.output;
  EXPECT_EQ(EntryOf(work_ / "SMALL.NDX", 1).Bookmark, 3);
}

// Only empty lines: W = 0 and a text file of no bytes, which the updater
// takes as the right size.
TEST_F(EditCycleCorner, ASourceOfEmptyLinesComesBack) {
  Configure(false);
  const std::string source = "\r\n\r\n\r\n";  // a marker line would count for W
  Write(work_ / "EMPTY.UPD", source);
  ASSERT_NO_FATAL_FAILURE(Build("EMPTY"));
  EXPECT_EQ(fs::file_size(work_ / "EMPTY.DB"), 0u);
  ASSERT_NO_FATAL_FAILURE(Update("EMPTY"));
  EXPECT_EQ(Read(work_ / "EMPTY.UPD"), source);
}

TEST_F(EditCycleCorner, AWindowEndTextEndingInBlanksStopsMatching) {
  Configure(false, "END  ");
  Write(work_ / "CORNER.UPD",
        "Title\r\n"
        "\x10"
        "First\x11\r\n"
        "inside the first window\r\n"
        "END  \r\n"
        "\x10Second\x11\r\n"
        "END  still a window end, the blanks are inside\r\n"
        "\xae"
        "first\xaf \xaesecond\xaf\r\n");
  ASSERT_NO_FATAL_FAILURE(Build("CORNER"));
  const testing_support::StoredKeys keys = testing_support::ReadStoredKeys(work_ / "CORNER.KEY");
  ASSERT_TRUE(keys.ok()) << keys.problem;
  ASSERT_EQ(keys.keys.size(), 2u);
  const KeyRecord& first = keys.keys[0];
  EXPECT_EQ(std::string(TrimFill(first.KeyText)), "FIRST");
  EXPECT_EQ(first.WindowLines, 2);

  ASSERT_NO_FATAL_FAILURE(Update("CORNER"));
  EXPECT_NE(Read(work_ / "CORNER.UPD").find("\r\nEND\r\n"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(Build("CORNER"));
  // "END" no longer ends the first window, so the second anchor drops it.
  const testing_support::StoredKeys rebuilt = testing_support::ReadStoredKeys(work_ / "CORNER.KEY");
  ASSERT_TRUE(rebuilt.ok()) << rebuilt.problem;
  ASSERT_EQ(rebuilt.keys.size(), 1u);
  EXPECT_EQ(rebuilt.keys[0], keys.keys[1]);
}

// A UTF-8 source full of characters that code page 437 lacks, as manual
// pages rendered in UTF-8 are: the text shows their look-alikes (or "?"),
// NAME.CHR keeps them, and the updater gives the source back byte for
// byte, packed or not. A blank stand-in at a line's end, and one in a
// title line, come back too.
class StandInCycle : public EditCycle {};

const char kStandIns[] =
    "logname(1) \xE2\x80\x90 print user\xE2\x80\x99s login name\n"
    "  \xE2\x80\x9CQuoted\xE2\x80\x9D, \xE2\x80\x98single\xE2\x80\x99, en \xE2\x80\x93 and em "
    "\xE2\x80\x94 dashes, non\xE2\x80\x91"
    "breaking, \xC2\xA9 2027, \xE2\x80\xA3 bullet\n"
    "  no look-alike: \xE2\x80\xA6 \xE2\x82\xAC \xC2\xAE; a thin\xE2\x80\x89space\n"
    "\xE2\x96\xBA"
    "see also\xE2\x97\x84 ends in an en space\xE2\x80\x82\n"
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\n"
    "@#$\n"
    "Second \xE2\x80\x94 entry\n"
    "\xC2\xAB"
    "see also\xC2\xBB and \xC3\x89"
    "cole, \xC5\x81"
    "\xC3\xB3"
    "d\xC5\xBA\n";

TEST_P(StandInCycle, NoCharacterIsLostOverTheCycle) {
  const bool packing = std::get<1>(GetParam());
  Configure(packing, {}, "CHARSET=UTF-8\r\nLINE_ENDS=LF\r\n");
  Write(work_ / "MAN.UPD", kStandIns);
  Outcome o = RunProgram(work_, {TAL_CRE_PATH, "--description", "Stand-ins", "MAN"});
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_TRUE(fs::exists(work_ / "MAN.CHR"));
  // One warning a code point, at its first line, with its count.
  EXPECT_NE(o.output.find("MAN.UPD:1: warning: U+2010 shown as '-' (1 time; kept in MAN.CHR)"),
            std::string::npos)
      << o.output;
  EXPECT_NE(o.output.find("MAN.UPD:2: warning: U+2014 shown as '-' (2 times; kept in MAN.CHR)"),
            std::string::npos)
      << o.output;
  // The text shows the look-alikes, a column each.
  const std::string text = TextFile("MAN", packing);
  EXPECT_NE(text.find("logname(1) - print user's login name"), std::string::npos);
  EXPECT_NE(text.find("\"Quoted\", 'single', en - and em - dashes, non-breaking, c 2027, \xF9"),
            std::string::npos);
  EXPECT_NE(text.find("no look-alike: ? ? ?; a thin space"), std::string::npos);

  WriteOlderSource("MAN");
  o = RunProgram(work_, {TAL_UPD_PATH, "MAN"});
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(Read(work_ / "MAN.UPD"), kStandIns);

  // Built again from the source it gave: the same database and side file.
  const std::string chr = Read(work_ / "MAN.CHR");
  ASSERT_NO_FATAL_FAILURE(Build("MAN"));
  EXPECT_EQ(Read(work_ / "MAN.CHR"), chr);
  EXPECT_EQ(TextFile("MAN", packing), text);

  // A source with nothing to replace leaves no side file behind.
  Write(work_ / "MAN.UPD", "Plain\n");
  ASSERT_NO_FATAL_FAILURE(Build("MAN"));
  EXPECT_FALSE(fs::exists(work_ / "MAN.CHR"));
}

INSTANTIATE_TEST_SUITE_P(Packing, StandInCycle,
                         ::testing::Combine(::testing::Values("man"), ::testing::Bool()),
                         [](const auto& case_info) {
                           return std::get<1>(case_info.param) ? "Packed" : "Plain";
                         });

// A side file that does not fit the text is named and left alone: the
// source comes back with the look-alikes, as from a database without one.
TEST_F(StandInCycle, ASideFileThatDoesNotFitTheTextIsIgnoredWithAWarning) {
  Configure(false, {}, "CHARSET=UTF-8\r\nLINE_ENDS=LF\r\n");
  const std::string source = "T \xE2\x80\x94 x\nsecond \xE2\x80\x9Cline\xE2\x80\x9D\n";
  const std::string shown = "T - x\nsecond \"line\"\n";
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& chr, const fs::path& text);
    const char* warning;
  } cases[] = {
      {"a line more in the text",
       [](const fs::path&, const fs::path& text) {
         Write(text, Read(text) + std::string(static_cast<std::size_t>(13), ' '));
       },
       "it was made for a text of 2 lines of 13 characters, the text file has 3 of 13"},
      {"a column past the line",
       [](const fs::path& chr, const fs::path&) {
         std::string bytes = Read(chr);
         PutInt16(bytes.data() + 16 + 4, 14);
         Write(chr, bytes);
       },
       "names column 14 of line 1, past its 13"},
      {"another character at its place",
       [](const fs::path&, const fs::path& text) {
         std::string bytes = Read(text);
         bytes[2] = 'X';
         Write(text, bytes);
       },
       "line 1, column 3 does not hold the character it names there"},
      {"cut short",
       [](const fs::path& chr, const fs::path&) { Write(chr, Read(chr).substr(0, 20)); },
       "its size is not that of the 3 characters its header gives"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(work_ / "CUT.UPD", source);
    ASSERT_NO_FATAL_FAILURE(Build("CUT"));
    c.spoil(work_ / "CUT.CHR", work_ / "CUT.DB");
    WriteOlderSource("CUT");
    Outcome o = RunProgram(work_, {TAL_UPD_PATH, "CUT"});
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("TAL_UPD: CUT.CHR: warning: it does not match CUT.DB ("),
              std::string::npos)
        << o.output;
    EXPECT_NE(o.output.find(c.warning), std::string::npos) << o.output;
    const std::string written = Read(work_ / "CUT.UPD");
    if (std::string(c.what) == "another character at its place")
      EXPECT_EQ(written, "T X x\nsecond \"line\"\n");
    else
      EXPECT_EQ(written, shown);
  }
}

// Written in code page 437, the characters cannot come back: said so.
TEST_F(StandInCycle, ACodePage437SourceNamesTheCharactersItCannotHold) {
  Configure(false, {}, "CHARSET=UTF-8\r\nLINE_ENDS=LF\r\n");
  Write(work_ / "CP.UPD", "T \xE2\x80\x94 x\n");
  ASSERT_NO_FATAL_FAILURE(Build("CP"));
  WriteOlderSource("CP");
  Outcome o = RunProgram(work_, {TAL_UPD_PATH, "--charset", "CP437", "CP"});
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("CP.CHR: warning: the 1 characters it keeps cannot be written in code "
                          "page 437"),
            std::string::npos)
      << o.output;
  EXPECT_EQ(Read(work_ / "CP.UPD"), "T - x\n");
}

}  // namespace
}  // namespace talemo
