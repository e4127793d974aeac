// Printing a document and writing it into a file: the printer's page
// layout, a printer that is not ready or runs out of paper, the export
// file and its failures, and the range of a nested window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "database/replaced_characters.h"
#include "viewer_fixture.h"

namespace talemo::testing_viewer {
namespace {

// Comes after the CR LF that ends the page's last line, so the break itself begins at the form
// feed.
const std::string kBreak = "\x0c\x0a\x0d\x0a";

// Printout predicts the printer's bytes from a fresh NumberedEntry, so a test that alters its
// entry still compares against the plain lines.
class PrintDocumentTest : public ViewerTest {
 protected:
  // What the printer should get for the lines of NumberedEntry("T", n),
  // from line `first` on, `count` lines.
  std::string Printout(int n, int first, int count) const {
    // The caller keeps first at 1 or more and first + count - 1 at n or less, since the range
    // isn't checked here.
    const Entry e = NumberedEntry("T", n);
    std::string out = "\r\n" + std::string(78, '-') + "\r\n";
    // Counting from 4 up to 62 gives 58 document lines a page. The blank line and dashes open the
    // printout once and aren't repeated after a break.
    int page_line = 4;
    for (int k = first; k < first + count; ++k) {
      out += (k == 1 ? e.title : e.lines[static_cast<std::size_t>(k - 2)]) + "\r\n";
      // The break follows a full page at once, even when no line comes after it: 58 lines end with
      // a break, 57 have none.
      if (++page_line == 62) {
        page_line = 4;
        out += kBreak;
      }
    }
    return out;
  }
};

TEST_F(PrintDocumentTest, PagesHoldFiftyEightLinesWithAFormFeedBetween) {
  for (int n : {57, 58, 120}) {
    SCOPED_TRACE(n);
    // Each length gets its own machine, so output, job count and tones start from nothing.
    talemo::HeadlessPc run;
    WriteDatabase({NumberedEntry("T", n)});
    run.Keys("\r").Ext(kAltP);
    EXPECT_EQ(RunViewerOn(run), std::nullopt);
    const std::string& out = run.memory_printer().Output();
    EXPECT_EQ(out, Printout(n, 1, n));
    std::vector<std::size_t> breaks;
    for (auto p = out.find(kBreak); p != std::string::npos; p = out.find(kBreak, p + 1)) {
      breaks.push_back(p);
    }
    // 57 lines stop one short of a full page, 58 fill exactly one, and 120 fill two (58 + 58) with
    // 4 lines left over.
    EXPECT_EQ(breaks.size(), n == 57 ? 0u : n == 58 ? 1u : 2u);
    if (n == 58) {
      EXPECT_TRUE(out.ends_with("Line 58 of T\r\n" + kBreak));
    }
    EXPECT_EQ(run.memory_printer().Jobs(), 1);
    EXPECT_TRUE(run.recording_speaker().Tones().empty());
  }
}

TEST_F(PrintDocumentTest, APrinterThatIsNotReadyGetsTheBell) {
  WriteDatabase({NumberedEntry("T", 30)});
  pc.memory_printer().SetReady(false);
  pc.Keys("\r").Ext(kAltP);
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_EQ(pc.memory_printer().Output(), "");
  EXPECT_EQ(pc.recording_speaker().Tones(), (std::vector<Tone>{{0, 0}}));
}

TEST_F(PrintDocumentTest, APrinterThatRunsOutOfPaperEndsThePrintThere) {
  WriteDatabase({NumberedEntry("T", 30)});
  // The empty line, the dashes and five document lines get through.
  pc.memory_printer().RunOutAfterWrites(7);
  pc.Keys("\r").Ext(kAltP);
  EXPECT_EQ(RunViewer(), std::nullopt);
  // Seven writes less the blank line and the dashes leave five document lines, too few for a page
  // break.
  EXPECT_EQ(pc.memory_printer().Output(), Printout(30, 1, 5));
  // One signal for the whole print, not one for each of the 25 lines that were left.
  EXPECT_EQ(pc.recording_speaker().Tones(), (std::vector<Tone>{{0, 0}}));
  EXPECT_EQ(pc.memory_printer().Jobs(), 1);
}

// A job the printer took but did not deliver (a spooler that could not be
// run or failed) is lost: the bell says so, once, as for a printer that
// stopped.
TEST_F(PrintDocumentTest, AJobThatWasNotDeliveredGetsTheBell) {
  WriteDatabase({NumberedEntry("T", 30)});
  pc.memory_printer().LoseJobs();
  pc.Keys("\r").Ext(kAltP);
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_EQ(pc.memory_printer().Jobs(), 1);
  EXPECT_EQ(pc.recording_speaker().Tones(), (std::vector<Tone>{{0, 0}}));
}

TEST_F(PrintDocumentTest, ExportWritesTheLinesWithoutTrailingBlanksThenAltPPrints) {
  Entry e = NumberedEntry("T", 25);
  e.lines[0] += "   ";
  // The width of 90 exceeds every line, so the text file holds padding that must not reach the
  // export. Entry U follows directly in the text file and shows that the export stops at T's last
  // line.
  WriteDatabase({e, NumberedEntry("U", 3)}, {}, 90);
  pc.Keys("\r").Ext(kAltF).Keys("out.txt\r").Ext(kAltP);
  EXPECT_EQ(RunViewer(), std::nullopt);
  std::string expected = "T\r\n";
  // T has 25 lines: the title and lines[0] to lines[23].
  for (std::size_t k = 0; k < 24; ++k) expected += Trim(e.lines[k]) + "\r\n";
  EXPECT_EQ(ReadFile("out.txt"), expected);
  EXPECT_EQ(pc.memory_printer().Output(), Printout(25, 1, 25));
}

// CHARSET=UTF-8 and LINE_ENDS=LF reach the viewer through TALEMO.TMP.
TEST_F(PrintDocumentTest, ExportWritesUtf8AndLfWhenTheStarterSaysSo) {
  struct Case {
    std::vector<std::string> settings;
    std::string expected;
  };
  // Without settings the bytes go out unchanged with CR LF. In UTF-8, \x82 becomes é, \x10 and
  // \x11 the two triangles, and \xC4 the horizontal line. An unknown setting must not stop the one
  // after it. The literals are split after \x10 because the "a" of "anchor" would otherwise be
  // read as another hex digit.
  const Case cases[] = {
      {{},
       "Caf\x82\r\n\x10"
       "anchor\x11 \xC4\r\n"},
      {{"LINE_ENDS=LF"},
       "Caf\x82\n\x10"
       "anchor\x11 \xC4\n"},
      {{"CHARSET=UTF-8", "LINE_ENDS=LF"},
       "Caf\xC3\xA9\n\xE2\x96\xBA"
       "anchor\xE2\x97\x84 \xE2\x94\x80\n"},
      {{"SOMETHING=ELSE", "CHARSET=UTF-8"},
       "Caf\xC3\xA9\r\n\xE2\x96\xBA"
       "anchor\xE2\x97\x84 \xE2\x94\x80\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.size());
    WriteParams(2, c.settings);
    WriteDatabase({Entry{"Caf\x82",
                         {"\x10"
                          "anchor\x11 \xC4  "}}});
    pc.Keys("\r").Ext(kAltF).Keys("OUT.TXT\r");
    EXPECT_EQ(RunViewer(), std::nullopt);
    EXPECT_EQ(ReadFile("OUT.TXT"), c.expected);
  }
}

// With NAME.CHR beside the text, a UTF-8 export puts back the characters
// the builder showed by a stand-in, a blank one at a line's end too; a
// code-page-437 export, or a side file that does not fit, keeps the text.
TEST_F(PrintDocumentTest, AUtf8ExportPutsTheReplacedCharactersBack) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    std::vector<talemo::ReplacedCharacter> replaced;
    std::string expected;
  };
  const Case cases[] = {
      {"UTF-8",
       {"CHARSET=UTF-8", "LINE_ENDS=LF"},
       {{2, 2, 0x2014, '-'}, {2, 8, 0x2002, ' '}},
       "T\na\xE2\x80\x94"
       "b \"q\"\xE2\x80\x82\n"},
      {"code page 437", {}, {{2, 2, 0x2014, '-'}}, "T\r\na-b \"q\"\r\n"},
      {"a place that holds another character",
       {"CHARSET=UTF-8", "LINE_ENDS=LF"},
       {{2, 3, 0x2014, '-'}},
       "T\na-b \"q\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteParams(2, c.settings);
    WriteDatabase({Entry{"T", {"a-b \"q\"   "}}});
    ASSERT_TRUE(talemo::WriteReplacedCharacters(pc.files(), "DOC.CHR", 10, 2, c.replaced).ok());
    pc.Keys("\r").Ext(kAltF).Keys("OUT.TXT\r");
    EXPECT_EQ(RunViewer(), std::nullopt);
    EXPECT_EQ(ReadFile("OUT.TXT"), c.expected);
  }
}

// The name is typed in the PC's characters; the file is named in the host's
// UTF-8, so that "café" is café on disk, not a name with the byte 0x82.
TEST_F(PrintDocumentTest, AnExportIsNamedAsTyped) {
  WriteDatabase({NumberedEntry("T", 3)});
  pc.Keys("\r").Ext(kAltF).Keys("CAF\x90 \x82t\xE9.TXT\r");
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_EQ(ReadFile("CAF\xC3\x89 \xC3\xA9t\xCE\x98.TXT"), "T\r\nLine 02 of T\r\nLine 03 of T\r\n");
}

TEST_F(PrintDocumentTest, AnExistingFileIsReplaced) {
  WriteDatabase({NumberedEntry("T", 3)});
  {
    // Far longer than the 31 bytes of the export, so an overwrite without truncation would leave
    // z's behind. The block closes the stream before the viewer opens the file.
    std::ofstream old("OUT.TXT", std::ios::binary);
    old << std::string(5000, 'z');
  }
  pc.Keys("\r").Ext(kAltF).Keys("OUT.TXT\r");
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_EQ(ReadFile("OUT.TXT"), "T\r\nLine 02 of T\r\nLine 03 of T\r\n");
}

TEST_F(PrintDocumentTest, AnEmptyOrUnwritableNameIsReportedAndNothingIsWritten) {
  WriteDatabase({NumberedEntry("T", 25)});
  ASSERT_EQ(mkdir("ADIR", 0755), 0);
  // The starter's working set is links into the database's folder: another
  // name for the same bytes is the same file.
  ASSERT_EQ(symlink("DOC.NDX", "ALIAS.TXT"), 0);
  ASSERT_EQ(mkdir("BDIR", 0755), 0);
  ASSERT_EQ(symlink("../DOC", "BDIR/TEXT.TXT"), 0);
  const std::string index = ReadFile("DOC.NDX");
  const std::string text = ReadFile("DOC");
  struct Case {
    const char* answer;
    const char* shown;
  };
  // The database's own files are never replaced by an export.
  for (const Case& c : {Case{"", ""}, Case{"ADIR", "ADIR"}, Case{"NODIR\\X.TXT", "NODIR\\X.TXT"},
                        Case{"doc.ndx", "doc.ndx"}, Case{"DOC", "DOC"},
                        Case{"ALIAS.TXT", "ALIAS.TXT"}, Case{"BDIR\\TEXT.TXT", "BDIR\\TEXT.TXT"}}) {
    SCOPED_TRACE(c.answer);
    talemo::HeadlessPc run;
    std::string window;
    run.Keys("\r").Wait(kSettle).Then([&] { window = ScreenText(run.video()); });
    run.Ext(kAltF).Keys(c.answer).Keys("\r").Wait(kSettle).Then([&] {
      EXPECT_NE(Row(11).find("Cannot write the file"), std::string::npos)
          << ScreenText(run.video());
      EXPECT_NE(Row(12).find(c.shown), std::string::npos);
      EXPECT_EQ(AttrAt(12, 40), colour::kDialog);
    });
    // Any key closes the notice; the window is back and Alt-P prints.
    run.Keys(" ").Wait(kSettle).Then([&] { EXPECT_EQ(ScreenText(run.video()), window); });
    run.Ext(kAltP);
    EXPECT_EQ(RunViewerOn(run), std::nullopt);
    EXPECT_TRUE(run.ScriptDone());
    EXPECT_EQ(run.memory_printer().Output(), Printout(25, 1, 25));
  }
  EXPECT_EQ(ReadFile("DOC.NDX"), index);
  EXPECT_EQ(ReadFile("DOC"), text);
}

// A symbolic link at the export's name in a directory that others can
// write may be someone else's trap: the export is refused there, with the
// notice, and the file it points to stays as it was. In a directory only
// this user can write, the user's own link is written through as before.
TEST_F(PrintDocumentTest, AnExportIsNeverWrittenThroughALinkInASharedDirectory) {
  WriteDatabase({NumberedEntry("T", 3)});
  const std::string exported = "T\r\nLine 02 of T\r\nLine 03 of T\r\n";
  struct Case {
    const char* dir;
    mode_t mode;
    bool written;
  };
  for (const Case& c :
       {Case{"SHARED", 01777, false}, Case{"GROUP", 0770, false}, Case{"OWN", 0700, true}}) {
    SCOPED_TRACE(c.dir);
    ASSERT_EQ(mkdir(c.dir, 0700), 0);
    ASSERT_EQ(chmod(c.dir, c.mode), 0);
    // A group that is not this user's (root can give the directory one).
    if (c.mode == 0770 && chown(c.dir, geteuid(), getegid() + 1) != 0) continue;
    const std::string victim = std::string(c.dir) + ".TXT";
    { std::ofstream(victim, std::ios::binary) << "precious"; }
    const std::string link = std::string(c.dir) + "/OUT.TXT";
    ASSERT_EQ(symlink(("../" + victim).c_str(), link.c_str()), 0);
    talemo::HeadlessPc run;
    bool noticed = false;
    run.Keys("\r").Ext(kAltF).Keys(std::string(c.dir) + "\\OUT.TXT\r").Wait(kSettle).Then([&] {
      noticed = Row(11).find("Cannot write the file") != std::string::npos;
    });
    run.Keys(" ");
    EXPECT_EQ(RunViewerOn(run), std::nullopt);
    EXPECT_EQ(noticed, !c.written) << ScreenText(run.video());
    EXPECT_EQ(ReadFile(victim), c.written ? exported : "precious");
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
}

TEST_F(PrintDocumentTest, ANestedWindowPrintsItsWholeWindowOfLines) {
  Entry t = NumberedEntry("T", 70);
  t.lines[0] = "See " + std::string(1, kOpen) + "part" + kClose;
  LayOut({t});
  WriteDatabase({t}, {{"part", TextLine(1, 31), 35}});
  pc.Keys("\r\r").Ext(talemo::scan::kPgDn).Ext(kAltP).Wait(kSettle).Then([&] {
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "Line 46 of T");  // the window scrolled
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_EQ(pc.memory_printer().Output(), Printout(70, 31, 35));
}

}  // namespace
}  // namespace talemo::testing_viewer
