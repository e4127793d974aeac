// TAL_IMP on Markdown: a small book (SUMMARY order, headings, relative and
// [[...]] links, a table, a code block, targets that are not there), the
// order by path, markers chosen around the input or taken from a
// TALEMO.CFG, lines the builder would misread, the written files, and
// the rules beneath (slugs, anchor names, filling).
#include "importer/markdown_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "importer/import_options.h"
#include "importer/source_model.h"
#include "importer/text_fill.h"
#include "tests/importer/importer_fixture.h"

namespace talemo::testing_support {
namespace {

const char kIntro[] =
    "# Getting started\n"                                              // 1
    "\n"                                                               // 2
    "Read [the setup](setup.md#installing-it) first, then\n"           // 3
    "[a gap](setup.md#nowhere), [[Setup guide]], [[Nothing here]],\n"  // 4
    "[gone](gone.md) and [the site](https://example.org).\n"           // 5
    "\n"                                                               // 6
    "## Tables and code\n"                                             // 7
    "\n"                                                               // 8
    "| Name | Size |\n"                                                // 9
    "|:-----|-----:|\n"                                                // 10
    "| a | 1 |\n"                                                      // 11
    "| [[Getting started]] | 22 |\n"                                   // 12
    "\n"                                                               // 13
    "```\n"                                                            // 14
    "keep   this\tlayout\n"                                            // 15
    "```\n"                                                            // 16
    "\n"                                                               // 17
    "- one\n"                                                          // 18
    "- two, back to [the top](#getting-started)\n";                    // 19

const char kSetup[] =
    "# Setup guide\n"
    "\n"
    "## Installing it\n"
    "\n"
    "Run it.\n";

const char kSummary[] =
    "# Summary\n"
    "\n"
    "- [Setup](setup.md)\n"
    "- [Intro](intro.md)\n"
    "- [Lost](lost.md)\n";

std::string Repeated(const std::string& glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

class MarkdownImportTest : public ImporterTest {
 protected:
  void WriteBook() {
    WriteHostFile("book/intro.md", kIntro);
    WriteHostFile("book/setup.md", kSetup);
    WriteHostFile("book/SUMMARY.md", kSummary);
    WriteHostFile("book/more/extra.md", "# Extra\n\nThe end.\n");
  }
};

TEST_F(MarkdownImportTest, BookGivesEntriesAnchorsAndLinksTheBuilderFindsWhole) {
  WriteBook();
  ASSERT_EQ(Import({"book", "manual"}), 0) << AllReports();
  const std::string source = ReadHostFile("MANUAL.UPD");
  // SUMMARY.md's order, then what it leaves out; each entry's first line
  // its first heading, each heading an anchor after a window-end rule.
  const std::string dashes = Repeated("\xE2\x94\x80", 78);
  const std::vector<std::string> expected = {
      "Setup guide",
      "\xE2\x96\xBASetup guide\xE2\x97\x84",
      dashes,
      "\xE2\x96\xBAInstalling it\xE2\x97\x84",
      "",
      "Run it.",
      dashes,
      "@#$",
      "Getting started",
      "\xE2\x96\xBAGetting started\xE2\x97\x84",
      "",
      "Read the setup \xC2\xABInstalling it\xC2\xBB first, then a gap (setup.md#nowhere),",
      "\xC2\xABSetup guide\xC2\xBB, Nothing here, gone (gone.md) and the site",
      "(https://example.org).",
      dashes,
      "\xE2\x96\xBATables and code\xE2\x97\x84",
      "",
      "\xE2\x94\x8C" + Repeated("\xE2\x94\x80", 19) + "\xE2\x94\xAC" + Repeated("\xE2\x94\x80", 6) +
          "\xE2\x94\x90",
      "\xE2\x94\x82 a                 \xE2\x94\x82    1 \xE2\x94\x82",
      "\xE2\x94\x82 \xC2\xABGetting started\xC2\xBB \xE2\x94\x82   22 \xE2\x94\x82",
      "    keep   this     layout",
      "- one",
      "- two, back to the top \xC2\xABGetting started\xC2\xBB",
      "@#$",
      "Extra",
  };
  std::vector<std::string> lines = LinesOf(source);
  std::size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    EXPECT_LT(at, lines.size()) << "missing, or out of order: \"" << want << "\"\n" << source;
  }
  // Every problem names its file and line. (The long ones are split.)
  // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "book/SUMMARY.md:5: warning: names \"lost.md\", which is not there",
                "book/more/extra.md: warning: is not named in book/SUMMARY.md; its "
                "entry follows those it names",
                "book/intro.md:4: warning: link to \"setup.md#nowhere\" names no heading",
                "book/intro.md:4: warning: [[Nothing here]] names no entry, heading or "
                "file of the import",
                "book/intro.md:5: warning: link to \"gone.md\" names no file of the "
                "import",
            }))
      << AllReports();
  // No dead link, no anchor without its key, no table rule that ends a
  // window: the builder's check is silent.
  EXPECT_EQ(CheckWarnings("MANUAL"), std::vector<std::string>{});
  ASSERT_EQ(Build({"MANUAL", "--description", "x"}), 0);
  // The window of "Tables and code" runs over the table and the code to
  // the rule before the end of the entry (its line, a blank, 6 table lines, a
  // blank, the code line, a blank, two list lines).
  bool found = false;
  for (const KeyRecord& key : ReadKeys("MANUAL.KEY")) {
    if (TrimFill(key.KeyText) != "TABLESANDCODE") continue;
    found = true;
    EXPECT_EQ(key.WindowLines, 13);
  }
  EXPECT_TRUE(found);
}

TEST_F(MarkdownImportTest, SameInputGivesTheSameBytes) {
  WriteBook();
  ASSERT_EQ(Import({"book", "one"}), 0);
  const std::string config = ReadHostFile("TALEMO.CFG");
  const std::string source = ReadHostFile("ONE.UPD");
  std::filesystem::remove("TALEMO.CFG");
  std::filesystem::remove("ONE.UPD");
  ASSERT_EQ(Import({"book", "one"}), 0);
  EXPECT_EQ(ReadHostFile("ONE.UPD"), source);
  EXPECT_EQ(ReadHostFile("TALEMO.CFG"), config);
}

// A source that the import would replace by something else may hold the
// user's edits: it is kept as NAME.BAK, and said; the same source made
// again keeps nothing.
TEST_F(MarkdownImportTest, ASourceEditedSinceTheImportIsKeptAsBak) {
  WriteBook();
  ASSERT_EQ(Import({"book", "one"}), 0);
  const std::string made = ReadHostFile("ONE.UPD");
  ASSERT_EQ(Import({"book", "one"}), 0);
  EXPECT_FALSE(std::filesystem::exists("ONE.BAK")) << AllReports();
  const std::string edited = made + "A line of the user's own.\r\n";
  WriteHostFile("ONE.UPD", edited);
  pc.ClearReports();
  ASSERT_EQ(Import({"book", "one"}), 0);
  EXPECT_EQ(ReadHostFile("ONE.UPD"), made);
  EXPECT_EQ(ReadHostFile("ONE.BAK"), edited);
  bool said = false;
  for (const std::string& line : pc.Reports())
    said = said || line == "TAL_IMP: ONE.UPD: the source it replaces is kept as ONE.BAK";
  EXPECT_TRUE(said) << AllReports();
}

// An editor's byte-order mark at the start of a Markdown file (and of the
// summary) is no text: the book imports as it does without one.
TEST_F(MarkdownImportTest, AByteOrderMarkIsNoTextOfTheFirstLine) {
  WriteBook();
  ASSERT_EQ(Import({"book", "one"}), 0);
  const std::string source = ReadHostFile("ONE.UPD");
  std::filesystem::remove("TALEMO.CFG");
  std::filesystem::remove("ONE.UPD");
  const std::string bom = "\xEF\xBB\xBF";
  WriteHostFile("book/intro.md", bom + kIntro);
  WriteHostFile("book/setup.md", bom + kSetup);
  WriteHostFile("book/SUMMARY.md", bom + kSummary);
  ASSERT_EQ(Import({"book", "one"}), 0) << AllReports();
  EXPECT_EQ(ReadHostFile("ONE.UPD"), source);
}

TEST_F(MarkdownImportTest, FolderWithoutSummaryIsReadByPath) {
  WriteHostFile("docs/b.md", "# Bee\n");
  WriteHostFile("docs/a/z.md", "# Zed\n");
  WriteHostFile("docs/c.txt", "not Markdown\n");
  WriteHostFile("docs/.git/x.md", "# Hidden\n");
  WriteHostFile("docs/a.md", "Text before any heading.\n");
  ASSERT_EQ(Import({"docs", "byp"}), 0) << AllReports();
  const std::string source = ReadHostFile("BYP.UPD");
  std::vector<std::string> titles;
  bool next_is_title = true;
  for (const std::string& line : LinesOf(source)) {
    if (next_is_title) titles.push_back(line);
    next_is_title = line == "@#$";
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Zed", "a", "Bee"}));
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "docs/a.md: warning: has no heading: its entry is titled by the "
                            "file's name"}));
}

TEST_F(MarkdownImportTest, MarkersAndWindowEndAvoidWhatTheInputHolds) {
  // The shipped markers and a line of thin rules in the text itself.
  WriteHostFile("odd.md",
                "# Odd \xE2\x96\xBA one\n\nQuoted \xC2\xAB this \xC2\xBB.\n\n"
                "```\n\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 not an end\n```\n\n"
                "## Second\n\nSee [[Odd \xE2\x96\xBA one]].\n");
  ASSERT_EQ(Import({"odd.md", "odd"}), 0) << AllReports();
  const std::string config = ReadHostFile("TALEMO.CFG");
  EXPECT_NE(config.find("TKD_LFT=26\nTKD_RGT=27\n"), std::string::npos) << config;
  EXPECT_NE(config.find("SKD_LFT=242\nSKD_RGT=243\n"), std::string::npos) << config;
  EXPECT_NE(config.find("WDW_END=\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90\n"), std::string::npos)
      << config;
  EXPECT_NE(config.find("CHARSET=UTF-8\nLINE_ENDS=LF\n"), std::string::npos);
  EXPECT_EQ(CheckWarnings("ODD"), std::vector<std::string>{});
}

TEST_F(MarkdownImportTest, ExistingConfigurationGivesTheMarkersAndItsCollisionsAreNamed) {
  const std::string shipped = ReadHostFile(TALEMO_DATA_DIR "/TALEMO.CFG");
  WriteHostFile("TALEMO.CFG", shipped);
  WriteHostFile("c.md",
                "# Title\n\nA \xC2\xAB quote.\n\n```\n\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
                " rule\n```\n");
  ASSERT_EQ(Import({"c.md", "c"}), 0) << AllReports();
  EXPECT_EQ(ReadHostFile("TALEMO.CFG"), shipped);
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "TALEMO.CFG: warning: CHARSET is not UTF-8, but C.UPD is: build it with "
                "TAL_CRE --charset UTF-8 (--build does)",
                "c.md:3: warning: holds '\xC2\xAB' (code 174), which TALEMO.CFG makes a marker "
                "(SKD_LFT): the builder may take it for one",
                "c.md:6: warning: begins with the window-end text of TALEMO.CFG (WDW_END): the "
                "builder ends a window there",
            }))
      << AllReports();
  EXPECT_TRUE(HasLine(ReadHostFile("C.UPD"), "\xE2\x96\xBATitle\xE2\x97\x84"));
}

TEST_F(MarkdownImportTest, LinesTheBuilderWouldMisreadAreMendedAndNamed) {
  WriteHostFile("m.md",
                "# M\n\n```\n@#$ not an entry marker\n" + std::string(1200, 'x') + "\n```\n");
  ASSERT_EQ(Import({"m.md", "m"}), 0);
  const std::string source = ReadHostFile("M.UPD");
  EXPECT_TRUE(HasLine(source, "    \xC2\xA0@#$ not an entry marker")) << source;
  EXPECT_TRUE(HasLine(source, "    " + std::string(995, 'x')));
  EXPECT_TRUE(HasLine(source, std::string(205, 'x')));
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "m.md:4: warning: a line that begins with @#$ would end the entry: a no-break "
                "space is put before it",
                "m.md:5: warning: a line of 1204 characters is broken into lines of 999, the "
                "most a database line holds"}));
  EXPECT_EQ(CheckWarnings("M"), std::vector<std::string>{});
}

// A wide table's rules and a code line broken at 999 characters: no piece
// after a break may begin a line the builder ends a window or an entry at.
TEST_F(MarkdownImportTest, PiecesOfABrokenLineNeverEndAWindowOrTheEntry) {
  WriteHostFile("w.md", "# W\n\n| " + std::string(1200, 'z') + " |\n|---|\n| z |\n\n```\n" +
                            std::string(995, 'x') + "@#$ after the break\n```\n\n## After\n");
  ASSERT_EQ(Import({"w.md", "w"}), 0) << AllReports();
  const std::string source = ReadHostFile("W.UPD");
  EXPECT_TRUE(HasLine(source, "\xC2\xA0@#$ after the break")) << source;
  EXPECT_TRUE(HasLine(source, "\xC2\xA0" + Repeated("\xE2\x94\x80", 204) + "\xE2\x94\x90"))
      << source;
  const std::string pieces =
      "warning: a piece of the broken line would begin with @#$ or the window-end text and end "
      "the entry or a window: a no-break space is put before it";
  std::size_t guarded = 0;
  for (const std::string& w : Warnings()) guarded += w == "w.md:3: " + pieces ? 1 : 0;
  EXPECT_EQ(guarded, 1U) << AllReports();  // once for the table's three rules
  EXPECT_TRUE(Reported("w.md:8: " + pieces)) << AllReports();
  EXPECT_EQ(CheckWarnings("W"), std::vector<std::string>{});
}

// Warnings go to the terminal as they are: what they quote of the input
// shows control codes (C0, DEL, C1 in UTF-8) as their glyphs.
TEST_F(MarkdownImportTest, WarningsShowTheControlCodesTheyQuoteAsGlyphs) {
  WriteHostFile("c.md",
                "# C\n\nSee [[x\x1B"
                "c\x07\x7F]] and [the guide](g\xC2\x9B.md#top).\n");
  ASSERT_EQ(Import({"c.md", "c"}), 0) << AllReports();
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"c.md:3: warning: [[x\xE2\x86\x90"
                                      "c\xE2\x80\xA2\xE2\x8C\x82]] names no "
                                      "entry, heading or file of the import",
                                      "c.md:3: warning: link to \"g\xE2\x94\xAC\xC2\xA2.md#top\" "
                                      "names no file of the import"}))
      << AllReports();
}

// A wide table gives many lines from few of its own: each of its lines is
// named once for each mend, rows at their own lines, the rules at the
// table's first.
TEST_F(MarkdownImportTest, AWideTableNamesEachOfItsLinesOncePerMend) {
  const std::string wide(600, 'w');
  WriteHostFile("t.md", "# T\n\n| " + wide + " | " + wide + " |\n|---|---|\n| a | b |\n| | |\n| " +
                            wide + " | " + wide + " |\n");
  ASSERT_EQ(Import({"t.md", "t"}), 0) << AllReports();
  const std::string broken = " broken into lines of 999, the most a database line holds";
  const std::string guarded =
      "warning: a piece of the broken line would begin with @#$ or the window-end text and end "
      "the entry or a window: a no-break space is put before it";
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "t.md:3: warning: 4 lines made from it, of up to 1207 characters, are" + broken,
                "t.md:3: " + guarded,
                "t.md:5: warning: a line of 1207 characters is" + broken,
                "t.md:6: warning: a line of 1207 characters is" + broken,
                "t.md:7: warning: a line of 1207 characters is" + broken,
            }))
      << AllReports();
  EXPECT_TRUE(Reported("T.UPD: 1 entry, 0 links; TALEMO.CFG written for it; 5 warnings"))
      << AllReports();
  EXPECT_EQ(CheckWarnings("T"), std::vector<std::string>{});
}

// The builder refuses a whole source for one entry of more than 32767
// lines or for more than 32767 anchors: the import says so, naming the
// input, while it still knows which. (More than 32767 entries, told by the
// same routine as the anchors, would take as many files.)
TEST_F(MarkdownImportTest, AnInputBeyondWhatADatabaseHoldsIsNamed) {
  // The title, the heading, a blank line, the code and the closing rule:
  // the builder's count, which refuses the second.
  for (const int code_lines : {32763, 32764}) {
    std::string code = "# Long\n\n```\n";
    for (int i = 0; i < code_lines; ++i) code += "x\n";
    WriteHostFile("long.md", code + "```\n");
    pc.ClearReports();
    ASSERT_EQ(Import({"long.md", "long"}), 0) << AllReports();
    const bool over = code_lines + 4 > 32767;
    EXPECT_EQ(Warnings(), over ? std::vector<std::string>{"long.md: warning: its entry has 32768 "
                                                          "lines, more than the 32767 an entry "
                                                          "can hold: TAL_CRE refuses to build "
                                                          "the source (split the input into "
                                                          "smaller files)"}
                               : std::vector<std::string>{})
        << AllReports();
    EXPECT_EQ(Build({"--check", "long"}), over ? cre_status::kBuildFailed : 0) << AllReports();
  }

  // Equal headings, each its own anchor, in entries short enough.
  std::string headings;
  for (int i = 0; i < 8192; ++i) headings += "## Notes\n\n";
  std::vector<std::string> args;
  for (const char* name : {"a.md", "b.md", "c.md", "d.md"}) {
    WriteHostFile(name, "# " + std::string(name) + "\n\n" + headings);
    args.emplace_back(name);
  }
  args.emplace_back("many");
  pc.ClearReports();
  ASSERT_EQ(Import(args), 0) << AllReports();
  EXPECT_EQ(
      Warnings(),
      std::vector<std::string>{"TAL_IMP: MANY.UPD: warning: 32772 anchors, more than the 32767 a "
                               "database holds: TAL_CRE refuses to build it (import fewer files at "
                               "once)"})
      << AllReports();
  EXPECT_TRUE(HasLine(ReadHostFile("MANY.UPD"), "\xE2\x96\xBANotes 8192\xE2\x97\x84"));
  EXPECT_EQ(Build({"--check", "many"}), cre_status::kBuildFailed) << AllReports();
}

// A symbolic link to a folder above makes a circle: each folder is read
// once, and the link is named; a link to a folder outside is read.
TEST_F(MarkdownImportTest, AFolderReachedAgainByALinkIsReadOnce) {
  WriteHostFile("tree/a.md", "# A\n");
  WriteHostFile("tree/sub/b.md", "# B\n");
  WriteHostFile("outside/c.md", "# C\n");
  std::filesystem::create_symlink("..", "tree/sub/up");
  std::filesystem::create_symlink("../outside", "tree/out");
  ASSERT_EQ(Import({"tree", "t"}), 0) << AllReports();
  EXPECT_EQ(Warnings(), std::vector<std::string>{"tree/sub/up: warning: is the folder tree again "
                                                 "(by a symbolic link): it is read once"})
      << AllReports();
  EXPECT_TRUE(Reported("T.UPD: 3 entries")) << AllReports();
}

// The builder widens a tab to the next multiple of eight: in a heading,
// which becomes the title and an anchor, a tab is a blank, as it is in
// running text, so the title fits and a line of many tabs stays within a
// database line.
TEST_F(MarkdownImportTest, TabsOfAHeadingAreBlanksAsInRunningText) {
  WriteHostFile("t.md",
                "# Head\tone\n\nSee [[Head\tone]].\n\n## Many" + std::string(130, '\t') + "tabs\n");
  ASSERT_EQ(Import({"t.md", "t"}), 0) << AllReports();
  const std::string source = ReadHostFile("T.UPD");
  EXPECT_EQ(LinesOf(source)[0], "Head one");
  EXPECT_TRUE(HasLine(source, "\xE2\x96\xBAHead one\xE2\x97\x84")) << source;
  EXPECT_TRUE(HasLine(source, "\xE2\x96\xBAMany" + std::string(130, ' ') + "tabs\xE2\x97\x84"))
      << source;
  EXPECT_EQ(CheckWarnings("T"), std::vector<std::string>{});
}

TEST_F(MarkdownImportTest, LinksInAHeadingAreNamedSinceTheAnchorKeepsTheirTextOnly) {
  WriteHostFile("h.md",
                "# Start\n\n## See [the guide](guide.md) or [[Start]]\n\n"
                "## Mail <me@example.org> and <https://example.org>\n");
  ASSERT_EQ(Import({"h.md", "h"}), 0) << AllReports();
  EXPECT_TRUE(HasLine(ReadHostFile("H.UPD"), "\xE2\x96\xBASee the guide or Start\xE2\x97\x84"));
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "h.md:3: warning: link to \"guide.md\" in a heading is dropped: a heading is an "
                "anchor, and keeps the link's text only",
                "h.md:3: warning: [[Start]] in a heading is no link: a heading is an anchor"}))
      << AllReports();
}

// A SUMMARY.md names its files as links do: "%20" for a blank; a file it
// cannot import is named, not passed over.
TEST_F(MarkdownImportTest, SummaryReadsEscapedNamesAndNamesWhatItLeavesOut) {
  WriteHostFile("s/SUMMARY.md",
                "# Summary\n\n- [Two words](two%20words.md)\n- [Notes](notes.txt)\n"
                "- [One](one.md)\n- [Site](https://example.org)\n");
  WriteHostFile("s/one.md", "# One\n");
  WriteHostFile("s/two words.md", "# Two words\n");
  WriteHostFile("s/notes.txt", "plain text\n");
  ASSERT_EQ(Import({"s", "s"}), 0) << AllReports();
  const std::vector<std::string> lines = LinesOf(ReadHostFile("S.UPD"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Two words");
  EXPECT_EQ(Warnings(), std::vector<std::string>{"s/SUMMARY.md:4: warning: names \"notes.txt\", "
                                                 "which is no Markdown file: it is left out"})
      << AllReports();
}

// A heading of no text at all has no text to give its line: the file is named.
TEST_F(MarkdownImportTest, HeadingWithoutTextIsNamedByTheFileAndSaysSo) {
  WriteHostFile("notes.md", "#\n\nText.\n\n## `  `\n");
  ASSERT_EQ(Import({"notes.md", "n"}), 0) << AllReports();
  const std::vector<std::string> lines = LinesOf(ReadHostFile("N.UPD"));
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[0], "notes");
  EXPECT_EQ(lines[1], "\xE2\x96\xBAnotes\xE2\x97\x84");
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "notes.md: warning: a heading without text: its anchor is named by "
                            "the file's name, \"notes\"",
                            "notes.md:5: warning: a heading without text: its anchor is named by "
                            "the file's name, \"notes 2\""}))
      << AllReports();
}

// The folder typed as ./book, and one of its files given once more: each
// file is still one entry, in the SUMMARY's order.
TEST_F(MarkdownImportTest, FileGivenTwiceIsOneEntryAndTheRepeatIsNamed) {
  WriteBook();
  ASSERT_EQ(Import({"./book", "book/setup.md", "twice"}), 0) << AllReports();
  std::vector<std::string> titles;
  const std::vector<std::string> lines = LinesOf(ReadHostFile("TWICE.UPD"));
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (i == 0 || lines[i - 1] == "@#$") titles.push_back(lines[i]);
  EXPECT_EQ(titles, (std::vector<std::string>{"Setup guide", "Getting started", "Extra"}));
  EXPECT_TRUE(Reported("book/setup.md: warning: is given more than once: its entry is made once"))
      << AllReports();
  EXPECT_FALSE(Reported("intro.md: warning: is not named in")) << AllReports();
}

// Only the first line of the source is read as a marker when it begins
// with @#$: the title of any later entry follows a marker and stays.
TEST_F(MarkdownImportTest, FirstTitleThatBeginsWithTheEntryMarkerIsMended) {
  WriteHostFile("t/a.md", "# @#$ first\n\ntext\n");
  WriteHostFile("t/b.md", "# @#$ second\n\ntext\n");
  ASSERT_EQ(Import({"t", "t"}), 0) << AllReports();
  const std::vector<std::string> lines = LinesOf(ReadHostFile("T.UPD"));
  ASSERT_GE(lines.size(), 8U);
  EXPECT_EQ(lines[0], "\xC2\xA0@#$ first");
  EXPECT_EQ(lines[6], "@#$ second");
  EXPECT_EQ(Warnings(), std::vector<std::string>{"t/a.md: warning: a line that begins with @#$ "
                                                 "would end the entry: a no-break space is put "
                                                 "before it"})
      << AllReports();
  ASSERT_EQ(Build({"t", "--charset", "UTF-8", "--description", "x"}), cre_status::kBuilt);
  EXPECT_EQ(ReadIndex("T.NDX").entries.size(), 2U);
}

TEST_F(MarkdownImportTest, NameWithAnExtensionOfItsFilesIsTheDatabaseAndMessagesShowItAsTyped) {
  WriteHostFile("a.md", "# A\n");
  std::filesystem::create_directories("My Docs");
  for (const char* name :
       {"My Docs/guide", "My Docs/guide.UPD", "My Docs/Guide.ndx", "My Docs/GUIDE.DBC"}) {
    pc.ClearReports();
    ASSERT_EQ(Import({"a.md", name}), 0) << name;
    EXPECT_TRUE(Reported("TAL_IMP: My Docs/GUIDE.UPD: 1 entry, 0 links; ")) << AllReports();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("My Docs"),
                            std::filesystem::directory_iterator{}),
              2)
        << name;  // GUIDE.UPD and TALEMO.CFG, nothing more
    EXPECT_TRUE(HostFileExists("My Docs/GUIDE.UPD"));
    EXPECT_TRUE(HostFileExists("My Docs/TALEMO.CFG"));
  }
}

TEST_F(MarkdownImportTest, BadInputsStopBeforeAnythingIsWritten) {
  WriteHostFile("bad.md", "# Fine\n\nthen \xC3\x28 no UTF-8\n");
  EXPECT_EQ(Import({"bad.md", "bad"}), 1);
  EXPECT_TRUE(Reported("bad.md:3: byte C3 is no UTF-8")) << AllReports();
  EXPECT_EQ(Import({"missing.md", "bad"}), 1);
  EXPECT_TRUE(Reported("missing.md: no such file or folder"));
  EXPECT_EQ(Import({"bad"}), 1);
  EXPECT_FALSE(HostFileExists("BAD.UPD"));
  EXPECT_FALSE(HostFileExists("TALEMO.CFG"));
}

// A name the builder refuses gives no source; a folder that is not there
// is named as such, not as a source that cannot be read.
TEST_F(MarkdownImportTest, ANameNoDatabaseCanHaveIsRefusedAsTheBuilderRefusesIt) {
  WriteHostFile("x.md", "# X\n");
  const struct {
    const char* name;
    int status;
    std::string said;
  } cases[] = {
      {"a*b", 1, "TAL_IMP: a database name cannot hold * or ?"},
      {"a?", 1, "TAL_IMP: a database name cannot hold * or ?"},
      {"", 1, "TAL_IMP: no database name (see TAL_IMP --help)"},
      {"sub/nul", 1,
       "TAL_IMP: NUL is the null device, which holds no file: it cannot name a database"},
      {"nowhere/x", 2, "TAL_IMP: nowhere/X.UPD: cannot be written: its folder is not there"},
  };
  const auto files = [] { return std::distance(std::filesystem::directory_iterator("."), {}); };
  const auto before = files();
  for (const auto& c : cases) {
    pc.ClearReports();
    EXPECT_EQ(Import({"x.md", c.name}), c.status) << c.name;
    EXPECT_EQ(pc.Reports(), std::vector<std::string>{c.said}) << c.name;
    EXPECT_EQ(files(), before) << c.name;
  }
}

TEST_F(MarkdownImportTest, SourceReplacesALinkAtItsNameAndNeverWritesThroughIt) {
  WriteHostFile("x.md", "# X\n");
  WriteHostFile("victim", "someone else's file");
  std::filesystem::create_symlink("victim", "X.UPD");
  ASSERT_EQ(Import({"x.md", "x"}), 0);
  EXPECT_EQ(ReadHostFile("victim"), "someone else's file");
  EXPECT_FALSE(std::filesystem::is_symlink("X.UPD"));
  EXPECT_TRUE(HasLine(ReadHostFile("X.UPD"), "\xE2\x96\xBAX\xE2\x97\x84"));
}

TEST(ImportOptionsTest, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // empty: accepted
    ImportOptions::Kind kind;
    std::size_t inputs;
    const char* database;
    int jobs;
  };
  using K = ImportOptions::Kind;
  const std::vector<Case> cases = {
      {{"docs", "Guide"}, "", K::kMarkdown, 1, "Guide", 0},
      {{"--man", "1", "ls", "--jobs", "4", "PAGES"}, "", K::kMan, 2, "PAGES", 4},
      {{"--jobs=2", "--markdown", "a.md", "b", "c"}, "", K::kMarkdown, 2, "c", 2},
      {{"--man", "--markdown", "a", "b"},
       "--markdown and --man exclude each other",
       K::kMan,
       0,
       "",
       0},
      {{"only"}, "an input and a database name are needed", K::kMarkdown, 0, "", 0},
      {{"--jobs", "0", "a", "b"}, "--jobs takes a number from 1 to 256", K::kMarkdown, 0, "", 0},
      {{"--fast", "a", "b"}, "unknown option --fast", K::kMarkdown, 0, "", 0},
  };
  for (const Case& c : cases) {
    ImportOptions options;
    std::string error;
    const bool ok = ParseImportOptions(c.args, &options, &error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.args[0];
    EXPECT_EQ(error, c.error);
    if (!ok) continue;
    EXPECT_EQ(options.kind, c.kind);
    EXPECT_EQ(options.inputs.size(), c.inputs);
    EXPECT_EQ(options.database, c.database);
    EXPECT_EQ(options.jobs, c.jobs);
  }
}

TEST(HeadingSlugTest, FollowsGitHub) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Installing it", "installing-it"},
      {"C++ & Rust: a (short) tour!", "c--rust-a-short-tour"},
      {"snake_case and-dash", "snake_case-and-dash"},
      {"Caf\xC3\xA9 au lait", "caf\xC3\xA9-au-lait"},
  };
  for (const auto& [heading, slug] : cases) EXPECT_EQ(HeadingSlug(heading), slug) << heading;
}

TEST(AnchorNamesTest, EveryAnchorGetsAKeyOfItsOwnThatFits) {
  AnchorNames names;
  EXPECT_EQ(names.Claim("Usage"), "Usage");
  EXPECT_EQ(names.Claim("usage"), "usage 2");    // the same key in other letters
  EXPECT_EQ(names.Claim("U sage"), "U sage 3");  // blanks outside quotes do not count
  const std::string long_heading = "A heading far longer than forty characters can hold";
  const std::string cut = names.Claim(long_heading);
  EXPECT_EQ(cut, "A heading far longer than forty characters can");
  EXPECT_LE(LookupTextOf(cut).size(), 40u);
  EXPECT_EQ(names.Claim(long_heading), "A heading far longer than forty characters can 2");
  EXPECT_EQ(names.Claim(long_heading), "A heading far longer than forty characters can 3");
  const std::string one_word(60, 'w');
  EXPECT_EQ(names.Claim(one_word), std::string(40, 'w'));
  EXPECT_TRUE(names.Taken("USAGE"));
  EXPECT_FALSE(names.Taken("Other"));
}

TEST(FillPiecesTest, FillsToTheWidthAndNeverBreaksALink) {
  const std::vector<Piece> pieces = {
      {PieceKind::kText, "one two  three\nfour "},
      {PieceKind::kLink, "a long link"},
      {PieceKind::kText, ", five"},
  };
  std::vector<std::string> lines;
  for (const SourceLine& line : FillPieces(pieces, "- ", "  ", {}, 16)) {
    std::string text;
    for (const Piece& p : line.pieces)
      text += p.kind == PieceKind::kLink ? "{" + p.text + "}" : p.text;
    lines.push_back(text);
    EXPECT_LE(LineWidth(line), 16u) << text;
  }
  EXPECT_EQ(lines,
            (std::vector<std::string>{"- one two three", "  four", "  {a long link},", "  five"}));
}

}  // namespace
}  // namespace talemo::testing_support
