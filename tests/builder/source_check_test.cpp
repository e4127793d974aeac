// The checker: a table of small sources, one for each finding, a clean one
// that must give none, and the layout of a manual turned into a source
// (one anchor per entry, no window-end line); then --check, --strict, a
// build with warnings, the terminal's NAME.LOG, and the character sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/builder/builder_fixture.h"

namespace talemo {
namespace {

using testing_support::BuilderTest;

// Each test writes a configuration and a DB.UPD, runs Build, and then judges the reports it left.
// Mark sets where the reports of interest begin, Latest takes the slice from there and Warnings
// filters it. Call Mark before the Build it is meant for: a test that builds more than once would
// otherwise count the warnings of earlier builds again.
class SourceCheckTest : public BuilderTest {
 protected:
  // The reports from here on are the ones Warnings and Summary look at.
  void Mark() { first_ = pc.Reports().size(); }
  std::vector<std::string> Latest() const {
    // The slice is copied, so it stays valid when a later Build adds reports. The mark must not
    // lie past the end of the list: a test that clears the reports must not keep a mark from
    // before, and the tests that call ClearReports here never call Mark.
    return {pc.Reports().begin() + static_cast<std::ptrdiff_t>(first_), pc.Reports().end()};
  }
  // The warning lines and the summary among the reports.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const std::string& r : Latest())
      if (r.find(": warning: ") != std::string::npos) out.push_back(r);
    return out;
  }
  // The last report line: the counts.
  std::string Summary() const {
    // This takes the last report of the whole list, whatever the mark, so it has to be called
    // right after the Build in question. At least one report must exist, since back() on an empty
    // list is undefined.
    const std::string& last = pc.Reports().back();
    // The prefix "TAL_CRE: DB.UPD: " is 17 characters long, so substr(17) leaves just the counts,
    // such as "1 warning (1 dead link)". Any other last line comes back behind "(no summary) ",
    // which matches no expected summary and shows the line itself in the failure message.
    return last.starts_with("TAL_CRE: DB.UPD: ") ? last.substr(17) : "(no summary) " + last;
  }
  // With 0, a test that never calls Mark looks at the reports from the first one on.
  std::size_t first_ = 0;
  // This holds only in a directory where the test has built no database before, because it asks
  // whether the files exist, not when they were written.
  void ExpectNothingWritten() {
    for (const char* name : {"DB.NDX", "DB.DB", "DB.KEY", "DB.LOG"})
      EXPECT_FALSE(HostFileExists(name)) << name;
  }
};

// One row of the table: the source goes in as DB.UPD under WDW_END=END, and the row says what a
// --check of it must report.
struct CheckCase {
  // Shown by SCOPED_TRACE, so that a failure inside the loop tells which row it belongs to.
  const char* what;
  std::string source;
  std::vector<std::string> warnings;  // each the start of a warning line, in order
  // Compared whole, unlike the warnings, and without the "TAL_CRE: DB.UPD: " prefix that Summary
  // strips. A new kind of finding therefore shows up here even when the warning lines still match.
  std::string summary;
};

std::string Entries(int n, const std::string& body) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    // The separator goes before each entry but the first, so the source neither begins nor ends
    // with an empty entry.
    if (i > 1) s += "@#$\r\n";
    // The link names the next entry's anchor and wraps at the end: i % n + 1 with n = 4 gives 2,
    // 3, 4, 1. So each anchor is named by one link, and no note about unnamed anchors mixes into
    // the summary.
    s += "Page " + std::to_string(i) + "\r\n" + body + std::to_string(i) + "]\r\nsee {p" +
         std::to_string(i % n + 1) + "}\r\n";
  }
  return s;
}

// Anchors are [ ], links { }, WDW_END is END.
const CheckCase kCases[] = {
    {"a clean source", "Title\r\n[a] text\r\nEND\r\n{a}\r\n", {}, "nothing to report"},
    {"an anchor meets another before a window-end line",
     "T\r\n[first]\r\nx\r\n[second]\r\nEND\r\n{second}\r\n",
     {"DB.UPD:2: warning: the anchor \"first\" gives no key: the anchor at line 4 comes before"},
     "1 warning (1 anchor without a key)"},
    {"a dead link",
     "T\r\n[a]\r\nEND\r\n{a} {nowhere}\r\n",
     {"DB.UPD:4: warning: the link \"nowhere\" reaches no key: no anchor gives \"NOWHERE\""},
     "1 warning (1 dead link)"},
    {"links that run a batch file or show a picture need no key",
     "T\r\n[a]\r\nEND\r\n{a} {hello.bat} {logo.gif}\r\n",
     {},
     "nothing to report"},
    {"links that look like commands but run none are dead like any link without a key",
     "T\r\n[a]\r\nEND\r\n{a} {NOTES.BAT.TXT} {RUN.BAT >OUT} {MISSING}\r\n",
     {"DB.UPD:4: warning: the link \"NOTES.BAT.TXT\" reaches no key: no anchor gives "
      "\"NOTES.BAT.TXT\"; nor does it run a batch file, since its first word names none",
      "DB.UPD:4: warning: the link \"RUN.BAT >OUT\" reaches no key: no anchor gives "
      "\"RUN.BAT>OUT\"; nor does it run a command, since a link's command cannot redirect",
      "DB.UPD:4: warning: the link \"MISSING\" reaches no key: no anchor gives \"MISSING\""},
     "3 warnings (3 dead links)"},
    {"without a key the viewer follows no link, not even a command",
     "T\r\ntext {hello.bat} {x}\r\n",
     {"DB.UPD:2: warning: the link \"hello.bat\" reaches no key: no anchor gives a key, and the "
      "viewer follows no link of a database without keys",
      "DB.UPD:2: warning: the link \"x\" reaches no key: no anchor gives a key"},
     "2 warnings (2 dead links)"},
    {"two anchors with the same key",
     "T\r\n[Same Key]\r\nEND\r\n[samekey]\r\nEND\r\n{same key}\r\n",
     {"DB.UPD:4: warning: the anchor \"samekey\" has the same key \"SAMEKEY\" as the anchor at "
      "line 2, which is the one a link opens"},
     "1 warning (1 equal key); notes: 1 anchor that no link names"},
    {"an opening character without its closing one",
     "T\r\n[a]\r\nEND\r\n{a} and { alone\r\n",
     {"DB.UPD:4: warning: column 9: a link opening character that is not closed on its line"},
     "1 warning (1 unbalanced line)"},
    {"a closing character without an opening one",
     "T\r\nx ] [a]\r\nEND\r\n{a}\r\n",
     {"DB.UPD:2: warning: column 3: an anchor closing character without an opening one"},
     "1 warning (1 unbalanced line)"},
    {"a closing character alone on its line",
     "T\r\n[a]\r\nEND\r\n{a}\r\nonly } here\r\n",
     {"DB.UPD:5: warning: column 6: a link closing character without an opening one"},
     "1 warning (1 unbalanced line)"},
    {"an entry with an empty title",
     "T\r\n[a]\r\nEND\r\n@#$\r\n   \r\n{a}\r\n",
     {"DB.UPD:5: warning: the entry that begins here has an empty title"},
     "1 warning (1 empty title)"},
    {"a title and a key cut by their fields",
     "T" + std::string(80, 't') + "\r\n[" + std::string(41, 'k') + "]\r\nEND\r\n{" +
         std::string(40, 'k') + "}\r\n",
     {"DB.UPD:1: warning: the title is cut to 78 characters",
      "DB.UPD:2: warning: the key of the anchor \"kkkk"},
     "2 warnings (2 cut texts); notes: 1 line wider than 78 columns"},
    {"notes are counted only",
     "T\r\n[a] [b]\r\nEND\r\n" + std::string(79, 'w') + "\r\n",
     {},
     "nothing to warn of; notes: 1 anchor that no link names, 1 line wider than 78 columns"},
    {"a manual in miniature: one anchor per entry, no window-end line",
     Entries(4, "text of the page\r\n[p"),
     {"DB.UPD:3: warning: the anchor \"p1\" gives no key: the anchor at line 8",
      "DB.UPD:3: warning: no line begins with WDW_END=END although the source has anchors",
      "DB.UPD:4: warning: the link \"p2\" reaches no key",
      "DB.UPD:8: warning: the anchor \"p2\" gives no key: the anchor at line 13",
      "DB.UPD:9: warning: the link \"p3\" reaches no key",
      "DB.UPD:13: warning: the anchor \"p3\" gives no key: the anchor at line 18",
      "DB.UPD:19: warning: the link \"p1\" reaches no key"},
     "7 warnings (3 anchors without a key, 3 dead links, 1 missing window-end line)"},
    {"one anchor may have its window run to the end",
     "T\r\n[a]\r\n{a}\r\nmore\r\n",
     {},
     "nothing to report"},
    {"table rules after a window's end close no window",
     "T\r\n[a]\r\nEND\r\nx\r\nEND of a table\r\nrow\r\nEND\r\n{a}\r\n",
     {"DB.UPD:5: warning: 2 window-end lines close no window, the first here: each follows "
      "another window-end line with no anchor between them"},
     "1 warning (1 window-end line closing no window)"},
    {"window-end lines before the first anchor follow none",
     "T\r\nEND\r\nEND\r\n[a]\r\nEND\r\n{a}\r\n",
     {},
     "nothing to report"},
    {"a title holding a marker character",
     "Title [a]\r\nEND\r\n{a}\r\n",
     {"DB.UPD:1: warning: the title holds the marker character [ (TKD_LFT): the list shows it "
      "as it is"},
     "1 warning (1 marker character in a title or link)"},
    {"a link holding the anchor closing character",
     "T\r\n[a]\r\nEND\r\n{a]b} {a}\r\n",
     {"DB.UPD:4: warning: column 3: an anchor closing character without an opening one",
      "DB.UPD:4: warning: the link \"a]b\" holds the anchor closing character ] (TKD_RGT): no "
      "anchor's text can hold it",
      "DB.UPD:4: warning: the link \"a]b\" reaches no key"},
     "3 warnings (1 dead link, 1 unbalanced line, 1 marker character in a title or link)"},
    {"carriage returns that end no line",
     "T\r\na\rb\r\n[a]\r\nEND\r\n{a} c\rd\r\n",
     {"DB.UPD:2: warning: a carriage return (code 13) stands inside the line (and inside 1 line "
      "after it) and is kept as a character; a carriage return alone ends no line (lines end "
      "with CR LF or LF): a file whose lines end with CR alone is one line"},
     "1 warning (1 carriage return inside a line)"},
};

// All rows run in one directory, each overwriting the configuration and source of the row before.
// That works because --check leaves no database behind, which the last step of each round
// confirms.
TEST_F(SourceCheckTest, EachFindingNamesItsLineAndTheCleanSourceNone) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Mark();
    WriteConfig("END");
    WriteHostFile("DB.UPD", c.source);
    // A warning makes --check return 1, while notes alone leave it at 0: the row "notes are
    // counted only" has an empty warning list and still a summary with two notes.
    EXPECT_EQ(Build({"db", "--check"}), c.warnings.empty() ? 0 : 1) << AllReports();
    std::vector<std::string> got = Warnings();
    // This has to be an ASSERT: the loop below uses one index for both lists and would read past
    // the shorter one if the counts differed.
    ASSERT_EQ(got.size(), c.warnings.size()) << AllReports();
    // Only the start of a line is compared, so a row may leave out the tail of a long message, but
    // the order of the warnings counts.
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(got[i].starts_with(c.warnings[i])) << got[i];
    EXPECT_EQ(Summary(), c.summary);
    ExpectNothingWritten();
  }
}

// The sample database is the first source a newcomer builds: it stays an
// example of one that gives no warning.
TEST_F(SourceCheckTest, TheShippedGuideGivesNoWarning) {
  // The three files are copied under their own names into the test's directory, so the check runs
  // with the configuration and messages that belong to the sample.
  for (const char* name : {"TALEMO.UPD", "TALEMO.CFG", "TALEMO.MSG"})
    WriteHostFile(name, ReadHostFile(std::string(TALEMO_DATA_DIR) + "/" + name));
  Mark();
  EXPECT_EQ(Build({"TALEMO", "--check"}), 0) << AllReports();
  // Warnings()[0] is evaluated only when the expectation fails, and then the list has an element,
  // so the empty list is never indexed.
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

TEST_F(SourceCheckTest, ACheckKeepsTheOldDatabase) {
  WriteConfig("END");
  WriteHostFile("DB.UPD", "T\r\n[a]\r\nEND\r\n{a}\r\n");
  ASSERT_EQ(Build(), 0);
  const std::string index = ReadHostFile("DB.NDX");
  // The new source has no anchor and no link, hence the result 0 below. It differs from the built
  // one, so an index written by the check would not match the saved bytes.
  WriteHostFile("DB.UPD", "changed\r\n");
  EXPECT_EQ(Build({"db", "--check"}), 0);
  EXPECT_EQ(ReadHostFile("DB.NDX"), index);
}

TEST_F(SourceCheckTest, ABuildWithWarningsSucceedsAndStrictWritesNothing) {
  WriteConfig("END");
  // {b} has no anchor, which gives the single warning. That [a] is named by no link is only a note
  // and does not count.
  const std::string source = "T\r\n[a]\r\nEND\r\n{b}\r\n";
  WriteHostFile("DB.UPD", source);
  EXPECT_EQ(Build(), cre_status::kBuilt);
  EXPECT_EQ(Warnings().size(), 1u) << AllReports();
  EXPECT_TRUE(HostFileExists("DB.NDX"));
  const std::string index = ReadHostFile("DB.NDX"), text = ReadHostFile("DB.DB");

  // Without a new mark the warning of the first build would be counted again, and the expected 1
  // below would be 2.
  Mark();
  EXPECT_EQ(Build({"db", "--strict", "--description", "x"}), cre_status::kBuildFailed);
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_TRUE(Reported("1 warnings and --strict: no database is written")) << AllReports();
  // The database of the build before stays as it was.
  EXPECT_EQ(ReadHostFile("DB.NDX"), index);
  EXPECT_EQ(ReadHostFile("DB.DB"), text);
  // Neither build here runs with SetInteractive(true), under which the tests further down find a
  // DB.LOG, so the warnings stay in the reports alone.
  EXPECT_FALSE(HostFileExists("DB.LOG"));
}

// No line begins with WDW_END although anchors need it: said once, with a
// hint when the setting reads as UTF-8 (an editor converted TALEMO.CFG:
// "───" in code page 437 became "ÄÄÄ" in UTF-8).
TEST_F(SourceCheckTest, NoWindowEndLineIsNamedWithAHintForAConvertedConfiguration) {
  // The window-end lines are three bytes C4, the code-page-437 form of the rule. Both anchors are
  // linked, so in the cases where the setting matches there is nothing else to warn of.
  const std::string source = "T\r\n[a]\r\n\xC4\xC4\xC4\r\n[b]\r\n\xC4\xC4\xC4\r\n{a}{b}\r\n";
  const struct {
    const char* what;
    const char* window_end;
    const char* charset;
    bool warned, hinted;
  } cases[] = {
      {"as shipped", "\xC4\xC4\xC4", "CP437", false, false},
      {"converted by an editor", "\xC3\x84\xC3\x84\xC3\x84", "CP437", true, true},
      {"another text", "===", "CP437", true, false},
      {"UTF-8 in a UTF-8 build", "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80", "UTF-8", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Mark();
    WriteConfig(c.window_end);
    // The source is written in the same character set the build is told to read. The last case
    // thus has the bytes E2 94 80 in both the setting and the source, and they must match without
    // a warning.
    const bool utf8 = std::string(c.charset) == "UTF-8";
    WriteHostFile("DB.UPD", utf8 ? "T\r\n[a]\r\n\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\r\n[b]\r\n"
                                   "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\r\n{a}{b}\r\n"
                                 : source);
    EXPECT_EQ(Build({"db", "--check", "--charset", c.charset}), c.warned ? 1 : 0) << AllReports();
    // The warnings are joined because others come along when no line matches: [a] then meets [b]
    // before its window ends, gives no key, and leaves {a} dead. The two searches below look for
    // their text anywhere among them.
    std::string all;
    for (const std::string& line : Warnings()) all += line + "\n";
    EXPECT_EQ(all.find("DB.UPD:2: warning: no line begins with WDW_END=") != std::string::npos,
              c.warned)
        << all;
    EXPECT_EQ(all.find("TALEMO.CFG may have been converted by an editor") != std::string::npos,
              c.hinted)
        << all;
  }
}

TEST_F(SourceCheckTest, AWindowOfMoreThan32767LinesIsCappedAndBuilt) {
  WriteConfig("END");
  // Two entries, so that no entry passes its own limit; the window of the
  // anchor runs across both to the end of the source.
  std::string source = "One\r\n[big]\r\n{big}\r\n";
  // The first entry comes to 20003 lines and the second to 20001, each below 32767, while the
  // window reaches 40002 because it does not stop at the separator between them.
  for (int i = 0; i < 20000; ++i) source += "a\r\n";
  source += "@#$\r\nTwo\r\n";
  for (int i = 0; i < 20000; ++i) source += "b\r\n";
  WriteHostFile("DB.UPD", source);
  // A window that is too long is cut and warned of but does not fail the build, so the key can be
  // read back below.
  EXPECT_EQ(Build(), cre_status::kBuilt) << AllReports();
  std::vector<std::string> got = Warnings();
  // A lone anchor without a window-end line is no finding of its own, so the cut is the only
  // warning expected.
  ASSERT_EQ(got.size(), 1u) << AllReports();
  EXPECT_TRUE(
      got[0].starts_with("DB.UPD:2: warning: the window of the anchor \"big\" has 40002 "
                         "lines; it is cut to 32767"))
      << got[0];
  std::vector<KeyRecord> keys = ReadKeys();
  ASSERT_EQ(keys.size(), 1u);
  // The stored count is the capped one, not the 40002 the warning names.
  EXPECT_EQ(keys[0].WindowLines, 32767);
}

TEST_F(SourceCheckTest, OnATerminalTheCountsAreShownAndTheListGoesToTheLog) {
  WriteConfig("END");
  WriteHostFile("DB.UPD", "T\r\n[a]\r\nEND\r\n{b}\r\n");
  pc.SetInteractive(true);
  // The Enter has to be queued before Build, which returns only when the run is over. Each
  // interactive build in these tests gets its own.
  pc.Keys("\r");
  EXPECT_EQ(Build({"db"}), 0);
  EXPECT_NE(ScreenRow(pc.video(), 11).find("1 warning: see DB.LOG"), std::string::npos)
      << ScreenRow(pc.video(), 11);
  // The log must hold more than the screen: the warning line itself, the summary with its counts,
  // and which configuration was used.
  const std::string log = ReadHostFile("DB.LOG");
  EXPECT_NE(log.find("DB.UPD:4: warning: the link \"b\" reaches no key"), std::string::npos) << log;
  EXPECT_NE(log.find("TAL_CRE: DB.UPD: 1 warning (1 dead link)"), std::string::npos) << log;
  EXPECT_NE(log.find("TAL_CRE: configuration: TALEMO.CFG (the current directory)"),
            std::string::npos)
      << log;

  // A clean build takes the old log away: it told of another source.
  WriteHostFile("DB.UPD", "T\r\n[a]\r\nEND\r\n{a}\r\n");
  pc.Keys("\r");
  EXPECT_EQ(Build({"db"}), 0);
  EXPECT_FALSE(HostFileExists("DB.LOG"));
}

// A link planted at NAME.LOG (by someone else in a shared directory) is
// replaced by the log, never written through.
TEST_F(SourceCheckTest, TheLogReplacesALinkAtItsName) {
  WriteConfig("END");
  // The source must give a warning, because a clean one leaves no DB.LOG and the test would prove
  // nothing.
  WriteHostFile("DB.UPD", "T\r\n[a]\r\nEND\r\n{b}\r\n");
  WriteHostFile("notes.txt", "precious notes");
  // The target is relative, so it is resolved from the directory of the link, where notes.txt
  // stands.
  std::filesystem::create_symlink("notes.txt", "DB.LOG");
  pc.SetInteractive(true);
  pc.Keys("\r");
  EXPECT_EQ(Build({"db"}), 0);
  EXPECT_EQ(ReadHostFile("notes.txt"), "precious notes");
  // is_symlink looks at the name itself and not at its target, so it tells a replaced link from
  // one that still points to the notes.
  EXPECT_FALSE(std::filesystem::is_symlink("DB.LOG"));
  EXPECT_NE(ReadHostFile("DB.LOG").find("reaches no key"), std::string::npos);
}

// The character sets: UTF-8 mapped to the glyphs, what has no glyph, what
// is no UTF-8, and a UTF-8 source read as code page 437.
TEST_F(SourceCheckTest, Utf8SourcesAreReadAsTheirGlyphs) {
  WriteConfig("END");
  // [ ] and { } are plain ASCII; the other characters are glyphs of the
  // PC set (é 130, ─ 196) or have none (… U+2026).
  WriteHostFile("DB.UPD", "Caf\xC3\xA9\r\n\t[a] \xE2\x94\x80 \xE2\x80\xA6\r\nEND\r\n{a}\r\n");
  // The tab becomes 8 spaces and "[a] ─ …" counts 7 characters, which makes the width 15, although
  // the line takes 12 bytes in the source.
  EXPECT_EQ(Build({"db", "--charset", "UTF-8", "--description", "x"}), 0) << AllReports();
  std::vector<std::string> got = Warnings();
  ASSERT_EQ(got.size(), 1u) << AllReports();
  // é and ─ have glyphs and pass without a word, so the only warning is for U+2026, which is
  // stored as '?'.
  EXPECT_EQ(got[0], "DB.UPD:2: warning: U+2026 shown as '?' (1 time; kept in DB.CHR)");
  testing_support::StoredIndex index = ReadIndex();
  ASSERT_EQ(index.entries.size(), 1u);
  EXPECT_EQ(index.entries[0].Title, "Caf\x82");
  // Width and columns count characters; the tab stops at column 9.
  EXPECT_EQ(index.trailer.TextWidth, " 15");
  // The second line is expected at byte 15, just after one row of TextWidth bytes: the title row
  // is filled to the full width and no line end stands between the rows.
  EXPECT_EQ(ReadHostFile("DB.DB").substr(15, 15), "        [a] \xC4 ?");
}

TEST_F(SourceCheckTest, BytesThatAreNoUtf8StopTheBuildNamingLineAndColumn) {
  WriteConfig("END");
  // E2 opens a sequence of three bytes and 94 continues it, but the x cannot. The two bytes before
  // it are the ones reported, at column 3 after "ab".
  WriteHostFile("DB.UPD", "Title\r\nab\xE2\x94x\r\n");
  EXPECT_EQ(Build({"db", "--charset", "utf-8"}), cre_status::kBuildFailed);
  EXPECT_TRUE(Reported("DB.UPD: line 2, column 3: the bytes E2 94 are no UTF-8")) << AllReports();
  ExpectNothingWritten();
  // An unknown name is an error of usage, with a status of its own, whereas bytes that do not fit
  // a known character set fail the build. The name is taken in either case: "utf-8" here, "UTF-8"
  // elsewhere.
  EXPECT_EQ(Build({"db", "--charset", "latin1"}), cre_status::kUsage);
  EXPECT_TRUE(Reported("unknown character set latin1")) << AllReports();
}

// The old database is removed only once the new source has been read
// through: a source that cannot be built leaves it whole.
TEST_F(SourceCheckTest, ASourceThatIsNoUtf8LeavesTheOldDatabaseWhole) {
  WriteConfig("END");
  WriteHostFile("DB.UPD", "Title\r\n[a] and {a}\r\n");
  ASSERT_EQ(Build({"db", "--description", "Old"}), cre_status::kBuilt) << AllReports();
  std::vector<std::string> before;
  // The contents are kept in the order of the names, and the loop at the end must list the same
  // names in the same order, since i++ pairs them by position.
  for (const char* name : {"DB.NDX", "DB.DB", "DB.KEY"}) before.push_back(ReadHostFile(name));
  WriteHostFile("DB.UPD", "Title\r\nab\xE2\x94x\r\n");
  EXPECT_EQ(Build({"db", "--charset", "utf-8"}), cre_status::kBuildFailed);
  std::size_t i = 0;
  for (const char* name : {"DB.NDX", "DB.DB", "DB.KEY"})
    EXPECT_EQ(ReadHostFile(name), before[i++]) << name;
}

// Without a WDW_END every key gets a window of 0 lines: the build goes on
// as ever, and says so once.
TEST_F(SourceCheckTest, AnEmptyWindowEndWithAnchorsIsNamedOnce) {
  WriteConfig(nullptr);
  WriteHostFile("DB.UPD", "T\r\n[a] {b}\r\nx\r\n[b] {a}\r\ny\r\n");
  EXPECT_EQ(Build({"db", "--check"}), 1);
  // The whole list is compared, so this also shows what must not come: with an empty setting
  // neither anchor is said to give no key, and neither link is called dead.
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{
                "DB.UPD:2: warning: WDW_END is empty although the source has anchors "
                "(the first here): each window closes at its own anchor line, so a "
                "link opens no text; give WDW_END in TALEMO.CFG the text that begins "
                "a window-end line"})
      << AllReports();
  // Without an anchor the empty setting does no harm and is not mentioned.
  WriteHostFile("DB.UPD", "T\r\nno anchor, no link\r\n");
  EXPECT_EQ(Build({"db", "--check"}), 0) << AllReports();
}

TEST_F(SourceCheckTest, ADescriptionLongerThanTheIndexHoldsIsCutAndSaysSo) {
  WriteConfig("END");
  WriteHostFile("DB.UPD", "Title\r\ntext\r\n");
  const std::string exact(32, 'd');
  // With the spaces around it the argument is 36 characters long, yet nothing is cut: the blanks
  // at both ends go before the length is measured.
  ASSERT_EQ(Build({"db", "--description", "  " + exact + "  "}), cre_status::kBuilt);
  EXPECT_FALSE(Reported("description")) << AllReports();
  pc.ClearReports();
  ASSERT_EQ(Build({"db", "--description", "A description of the whole user guide"}),
            cre_status::kBuilt);
  // The text has 37 characters and the cut falls after the 32nd, the space that follows "user".
  // That space is part of the stored field and of the quoted text in the warning.
  EXPECT_EQ(ReadIndex().trailer.Description, "A description of the whole user ");
  EXPECT_TRUE(
      Reported("TAL_CRE: DB.NDX: warning: the description is cut to the 32 bytes the index "
               "holds: \"A description of the whole user \""))
      << AllReports();
}

// The index holds code page 437, which the shelf and the site read it as:
// a description given in UTF-8 is converted as the source is, and what
// it cannot keep is said.
TEST_F(SourceCheckTest, AUtf8DescriptionIsStoredInCodePage437) {
  WriteConfig("END");
  WriteHostFile("DB.UPD", "Title\r\ntext\r\n");
  const std::string e_acute = "\xC3\xA9";
  std::string e_acutes;
  // The 32 characters take 64 bytes in UTF-8 but 32 in code page 437. The case that uses them
  // unchanged passes only if the length is measured after the conversion.
  for (int i = 0; i < 32; ++i) e_acutes += e_acute;
  struct Case {
    const char* charset;
    // stored is given without its filling, and given is passed in the bytes of the case's charset.
    // In the snowman case U+2603 occurs twice but is warned of once.
    std::string given, stored;
    std::vector<std::string> warnings;
  } cases[] = {
      {"UTF-8", "Caf" + e_acute + " guide", "Caf\x82 guide", {}},
      // 32 characters of two bytes each fit.
      {"UTF-8", e_acutes, std::string(32, '\x82'), {}},
      {"UTF-8",
       "Snow \xE2\x98\x83 and \xE2\x98\x83 \xE2\x80\x94 x",
       "Snow ? and ? - x",
       {"TAL_CRE: DB.NDX: warning: the description's U+2603 has no code-page-437 glyph: it is "
        "stored as '?'",
        "TAL_CRE: DB.NDX: warning: the description's U+2014 has no code-page-437 glyph: it is "
        "stored as '-'"}},
      {"UTF-8",
       "ab\xE2\x94x",
       "ab\xE2\x94x",
       {"TAL_CRE: DB.NDX: warning: the description is read as UTF-8, but its bytes E2 94 at "
        "column 3 are no UTF-8: it is stored byte for byte, as code page 437"}},
      {"UTF-8",
       e_acutes + "!",
       std::string(32, '\x82'),
       {"TAL_CRE: DB.NDX: warning: the description is cut to the 32 bytes the index holds: \"" +
        e_acutes + "\""}},
      {"CP437", "Caf\x82", "Caf\x82", {}},
  };
  for (const Case& c : cases) {
    // The reports are cleared for each case because the loop at the end of the round searches the
    // whole list, not the part after a mark.
    pc.ClearReports();
    ASSERT_EQ(Build({"db", "--charset", c.charset, "--description", c.given}), cre_status::kBuilt)
        << AllReports();
    std::string stored = c.stored;
    // The index field is compared at its full 32 bytes, so the expected text is filled with
    // spaces: "Caf\x82 guide" is 10 bytes and gets 22 more.
    stored.resize(32, ' ');
    EXPECT_EQ(ReadIndex().trailer.Description, stored) << c.given;
    std::vector<std::string> said;
    for (const std::string& line : pc.Reports())
      if (line.find("description") != std::string::npos) said.push_back(line);
    // Lines without the word "description" are left out, so other reports of the build do not
    // matter, but those about the description must match whole and in order.
    EXPECT_EQ(said, c.warnings) << c.given;
  }
}

TEST_F(SourceCheckTest, AUtf8SourceReadAsCodePage437GetsOneHint) {
  WriteConfig("END");
  const std::string source = "T\r\nplain\r\ncaf\xC3\xA9\r\n\xC2\xAE again\r\n";
  WriteHostFile("DB.UPD", source);
  EXPECT_EQ(Build({"db", "--check"}), 1);
  std::vector<std::string> got = Warnings();
  // At least one, not exactly one: other warnings may follow the hint, and the loop below only
  // makes sure that none of them repeats it.
  ASSERT_GE(got.size(), 1u) << AllReports();
  EXPECT_TRUE(got[0].starts_with("DB.UPD:3: warning: the source looks like UTF-8")) << got[0];
  EXPECT_NE(got[0].find("CHARSET=UTF-8"), std::string::npos);
  for (std::size_t i = 1; i < got.size(); ++i)
    EXPECT_EQ(got[i].find("looks like UTF-8"), std::string::npos) << "only one hint";

  // A code-page-437 source whose bytes are no UTF-8 gets none.
  Mark();
  // 82 alone can only continue a UTF-8 sequence, never begin one, so these bytes do not look like
  // UTF-8 and the check ends with 0.
  WriteHostFile("DB.UPD", "T\r\ncaf\x82\r\n");
  EXPECT_EQ(Build({"db", "--check"}), 0) << AllReports();
}

TEST_F(SourceCheckTest, TheDatabasesOwnDirectoryGivesItsConfiguration) {
  // No TALEMO.CFG here; the one beside the database uses < > for anchors.
  ASSERT_TRUE(std::filesystem::create_directory("SUB"));
  // The codes 60 and 62 are < and >, and 123 and 125 are { and }. Were the brackets of the other
  // tests in force, <a> would be plain text and the build would write no key.
  WriteHostFile("SUB/TALEMO.CFG",
                "TKD_LFT=60\r\nTKD_RGT=62\r\nSKD_LFT=123\r\nSKD_RGT=125\r\n"
                "WDW_END=END\r\n");
  WriteHostFile("SUB/DB.UPD", "T\r\n<a>\r\nEND\r\n{a}\r\n");
  // The name is given in small letters while the directory and files are in capitals, so the build
  // must find SUB/DB.UPD from "sub/db".
  EXPECT_EQ(Build({"sub/db", "--description", "x"}), 0) << AllReports();
  EXPECT_TRUE(Reported("configuration: SUB/TALEMO.CFG")) << AllReports();
  std::vector<KeyRecord> keys = ReadKeys("SUB/DB.KEY");
  ASSERT_EQ(keys.size(), 1u);
  // The stored key is compared with what FormKeyText makes of the anchor's text, so the test does
  // not spell out the layout of the field.
  EXPECT_EQ(keys[0].KeyText, FormKeyText("a"));
}

}  // namespace
}  // namespace talemo
