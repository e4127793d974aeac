// TAL_IMP on manual pages, rendered by the real man: small fixture pages
// (the other names of a NAME line, references in and out of the set),
// three installed pages, and the page-file and NAME-line rules.
#include "importer/man_import.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos_files.h"
#include "tests/common/program_run.h"
#include "tests/importer/importer_fixture.h"

namespace talemo::testing_support {
namespace {

// Two names on the NAME line test the extra anchor; of the two references, bar is in the imported
// set and nothere is not.
const char kFooPage[] =
    ".TH FOO 1 2026-01-01 \"Test\" \"Test Commands\"\n"
    ".SH NAME\n"
    "foo, foobar \\- frobnicate the bar\n"
    ".SH DESCRIPTION\n"
    "Does what it says.\n"
    ".SH SEE ALSO\n"
    ".BR bar (1),\n"
    ".BR nothere (1)\n";

// Refers to both names of the other page in running text, so a link to the second name is tested
// as well as one to the first.
const char kBarPage[] =
    ".TH BAR 1 2026-01-01 \"Test\" \"Test Commands\"\n"
    ".SH NAME\n"
    "bar \\- the bar itself\n"
    ".SH DESCRIPTION\n"
    "Frobnicated by foo(1) and foobar(1).\n";

using ManImportTest = ImporterTest;

// Imports both pages, checks titles, anchors and links in the written source, then builds it and
// checks the window sizes in the key file.
TEST_F(ManImportTest, PagesAreEntriesWithTheirNamesAsAnchorsAndTheirReferencesAsLinks) {
  WriteHostFile("foo.1", kFooPage);
  WriteHostFile("bar.1", kBarPage);
  // The last argument is the database name, which gives PAGES.UPD in upper case; those before it
  // are the pages.
  ASSERT_EQ(ImportWithMan({"--man", "foo.1", "bar.1", "pages"}), 0);
  const std::string source = ReadHostFile("PAGES.UPD");
  const std::vector<std::string> lines = LinesOf(source);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "foo(1) - frobnicate the bar");
  // The anchor marks are U+25BA and U+25C4, the link marks U+00AB and U+00BB. The literals are
  // split after a mark because a hex escape takes in every hex digit that follows: the f of foo
  // would become part of it.
  EXPECT_EQ(lines[1],
            "\xE2\x96\xBA"
            "foo(1)\xE2\x97\x84");
  EXPECT_TRUE(HasLine(source,
                      "\xE2\x96\xBA"
                      "foobar(1)\xE2\x97\x84 is another name of \xC2\xAB"
                      "foo(1)\xC2\xBB"))
      << source;
  EXPECT_TRUE(HasLine(source, "bar(1) - the bar itself"));
  // The references are looked for inside lines, since the indent and spacing around them come from
  // man.
  bool linked_out = false, linked_in = false;
  for (const std::string& line : lines) {
    // Both references must share a line, bar(1) between link marks and nothere(1) without an
    // opening one: a page outside the set stays plain text.
    if (line.find("\xC2\xAB"
                  "bar(1)\xC2\xBB") != std::string::npos &&
        line.find("nothere(1)") != std::string::npos &&
        line.find("\xC2\xABnothere") == std::string::npos)
      linked_out = true;
    if (line.find("\xC2\xAB"
                  "foo(1)\xC2\xBB and \xC2\xAB"
                  "foobar(1)\xC2\xBB") != std::string::npos)
      linked_in = true;
  }
  EXPECT_TRUE(linked_out) << source;
  EXPECT_TRUE(linked_in) << source;
  EXPECT_EQ(CheckWarnings("PAGES"), std::vector<std::string>{});
  // The page's window is the whole page, the other name's its one line.
  ASSERT_EQ(Build({"PAGES", "--description", "x"}), 0);
  // Counts the keys found, since a key missing from the file would otherwise skip its check
  // unnoticed.
  int seen = 0;
  for (const KeyRecord& key : ReadKeys("PAGES.KEY")) {
    // Key texts are stored in upper case and padded, hence the trimming and the capitals.
    if (TrimFill(key.KeyText) == "FOOBAR(1)") {
      EXPECT_EQ(key.WindowLines, 1);
      ++seen;
    } else if (TrimFill(key.KeyText) == "FOO(1)") {
      // Only a lower bound, because the number of lines in the page depends on how man lays it
      // out.
      EXPECT_GT(key.WindowLines, 8);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 2);
}

// The wording of installed pages differs between systems, so this checks only how the first title
// begins, the anchors and the links between the pages.
TEST_F(ManImportTest, InstalledPagesLinkEachOther) {
  ASSERT_EQ(ImportWithMan({"--man", "man", "manpath", "apropos", "installed"}), 0);
  const std::string source = ReadHostFile("INSTALLED.UPD");
  // Finding the text at position 0 means that the line starts with it.
  EXPECT_EQ(LinesOf(source)[0].rfind("man(1) - ", 0), 0u) << LinesOf(source)[0];
  EXPECT_TRUE(HasLine(source,
                      "\xE2\x96\xBA"
                      "manpath(1)\xE2\x97\x84"));
  EXPECT_TRUE(HasLine(source,
                      "\xE2\x96\xBA"
                      "apropos(1)\xE2\x97\x84"));
  EXPECT_NE(source.find("\xC2\xAB"
                        "apropos(1)\xC2\xBB"),
            std::string::npos);
  EXPECT_NE(source.find("\xC2\xAB"
                        "manpath(1)\xC2\xBB"),
            std::string::npos);
  // Other warnings are tolerated, as the pages' content is not under the test's control; what may
  // not happen is a character replaced by another.
  for (const std::string& warning : CheckWarnings("INSTALLED"))
    EXPECT_NE(warning.find(" shown as '"), std::string::npos) << warning;
}

// A page given twice, by name or by its file, is one entry, and the
// repeat is named.
TEST_F(ManImportTest, APageGivenTwiceIsOneEntryAndTheRepeatIsNamed) {
  ASSERT_EQ(ImportWithMan({"--man", "manpath", "manpath", "twice"}), 0) << KeptReports();
  // The warning names the page's file, whose path differs between systems, so man itself is asked
  // for it.
  const std::string where = RunProgram({.program = "man", .args = {"-w", "manpath"}}).output;
  ASSERT_FALSE(where.empty());
  // Keeps the first line of the answer without its line end.
  const std::string file = where.substr(0, where.find('\n'));
  std::vector<std::string> warnings;
  for (const std::string& line : kept.reports)
    if (line.find(": warning: ") != std::string::npos) warnings.push_back(line);
  EXPECT_EQ(
      warnings,
      std::vector<std::string>{file + ": warning: is given more than once: its entry is made once"})
      << KeptReports();
  // The summary comes last and must count one entry, so the repeat was dropped and not merely
  // warned about.
  EXPECT_NE(kept.reports.back().find("TWICE.UPD: 1 entry, "), std::string::npos) << KeptReports();
}

TEST_F(ManImportTest, AnUnknownPageStopsTheImport) {
  EXPECT_EQ(ImportWithMan({"--man", "no-such-page-anywhere", "none"}), 1);
  // Stops here when there are no reports, because back() on an empty vector is undefined.
  ASSERT_FALSE(kept.reports.empty());
  EXPECT_EQ(kept.reports.back(), "TAL_IMP: no-such-page-anywhere: no manual page of that name");
  // The failed import must leave no source file behind.
  EXPECT_FALSE(HostFileExists("NONE.UPD"));
}

// A formatter other than man's own may let a byte through that is no
// UTF-8: it is shown as man shows one (U+FFFD) and named, so that the
// source still builds.
TEST_F(ManImportTest, AByteOfTheRenderingThatIsNoUtf8IsNamedAndTheSourceStillBuilds) {
  // The file only has to exist; its rendering comes from the handler, which is why this test runs
  // on the headless PC and not with the real man.
  WriteHostFile("odd.1", "");
  pc.recording_shell().SetHandler([&](const CommandLine& call, int* exit_code) {
    *exit_code = 0;
    return WriteWholeFile(
        pc.files(), call.output,
        "ODD(1)\n\nNAME\n       odd - a \xFF page\n\nTEXT\n       bad \xC3( byte\n");
  });
  ASSERT_EQ(Import({"--man", "--jobs", "1", "./odd.1", "odd"}), 0) << AllReports();
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "./odd.1 (line 4 of its rendering): warning: man gives byte FF, which "
                            "is no UTF-8: shown as U+FFFD",
                            "./odd.1 (line 7 of its rendering): warning: man gives byte C3, which "
                            "is no UTF-8: shown as U+FFFD"}));
  const std::string source = ReadHostFile("ODD.UPD");
  EXPECT_EQ(LinesOf(source)[0], "odd(1) - a \xEF\xBF\xBD page");
  EXPECT_TRUE(HasLine(source, "       bad \xEF\xBF\xBD( byte")) << source;
  EXPECT_EQ(Build({"--charset", "UTF-8", "odd"}), 0) << AllReports();
}

TEST(PageNameTest, NameAndSectionComeFromTheFileName) {
  struct Case {
    const char* file;
    bool ok;
    const char* name;
    const char* section;
  };
  // The section is the last part of the name once a compression suffix is gone: CA.pl.1ssl.gz
  // gives 1ssl and leaves CA.pl, whose own dot is kept. README.md has an extension that is no
  // section, and noext has none at all.
  const std::vector<Case> cases = {
      {"ls.1.gz", true, "ls", "1"},      {"CA.pl.1ssl.gz", true, "CA.pl", "1ssl"},
      {"printf.3", true, "printf", "3"}, {"queue.7.xz", true, "queue", "7"},
      {"README.md", false, "", ""},      {"noext", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string name, section;
    EXPECT_EQ(PageNameOf(c.file, &name, &section), c.ok) << c.file;
    // The name and section are compared only for accepted files.
    if (!c.ok) continue;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(section, c.section);
  }
}

TEST(NameLineTest, NamesAndDescriptionAcrossABrokenLine) {
  NameLine name_line;
  // The description breaks inside a word at U+2010 (E2 80 90). Joining the lines must drop that
  // hyphen and the next line's indent, so that "owner" and "ship" become "ownership".
  ASSERT_TRUE(ParseNameLine({"CHOWN(2)   System Calls   CHOWN(2)", "", "NAME",
                             "       chown, fchown, lchown - change owner\xE2\x80\x90",
                             "              ship of a file", "", "SYNOPSIS"},
                            &name_line));
  EXPECT_EQ(name_line.names, (std::vector<std::string>{"chown", "fchown", "lchown"}));
  EXPECT_EQ(name_line.description, "change ownership of a file");
  // A page whose heading is not NAME is refused, even though the line below it has the right form.
  EXPECT_FALSE(ParseNameLine({"NOM", "   x - y"}, &name_line));
}

TEST(LinkedReferencesTest, OnlyPagesOfTheSetBecomeLinks) {
  // The keys are in upper case, so references match whatever their case; the values are the
  // anchors as written.
  const std::unordered_map<std::string, std::string> anchors = {
      {"LS(1)", "ls(1)"}, {"CHMOD(2)", "chmod(2)"}, {"SELF(7)", "self(7)"}};
  std::vector<Piece> pieces =
      LinkedReferences("see ls(1), chmod(2) and cat(1); LS(1) self(7).", anchors, "self(7)");
  // LS(1) becomes a link but keeps its own capitals. The page's own self(7) stays text although it
  // is in the map, and cat(1), which is not, merges with the text around it into one piece.
  EXPECT_EQ(pieces, (std::vector<Piece>{{PieceKind::kText, "see "},
                                        {PieceKind::kLink, "ls(1)"},
                                        {PieceKind::kText, ", "},
                                        {PieceKind::kLink, "chmod(2)"},
                                        {PieceKind::kText, " and cat(1); "},
                                        {PieceKind::kLink, "LS(1)"},
                                        {PieceKind::kText, " self(7)."}}));
}

}  // namespace
}  // namespace talemo::testing_support
