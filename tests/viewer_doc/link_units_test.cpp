// The link scan, the commands a link text arms, and FindKey over key files
// of every small size, on a Viewer set up by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <tuple>

#include "tests/common/test_database.h"
#include "viewer/link_commands.h"
#include "viewer/links.h"
#include "viewer_fixture.h"

namespace talemo::testing_viewer {
namespace {

// These tests call the scan and the key search directly, and no viewer runs. The base class owns
// pc, so it is there before v is built on it and outlives it.
class LinkUnitTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    // No settings file is read here, so the link characters are set by hand; they are the codes of
    // kOpen and kClose, from which the test lines are built.
    v.run.params.LinkOpenChar = 174;
    v.run.params.LinkCloseChar = 175;
    v.run.params.LinkColour = colour::kLink;
    // The tests read their links from the table of kDocumentLevel, so the windows have to stand at
    // that level before a scan.
    OpenWindowsTo(v, kDocumentLevel);
    v.db.KeyCount = 1;
  }
  talemo::Viewer v{pc};
};

TEST_F(LinkUnitTest, ScanFindsLinksRestartingAfterEachOpenCharacter) {
  struct Case {
    std::string line;
    std::vector<std::string> texts;
    std::vector<int> columns;
  };
  const std::string o(1, kOpen), c(1, kClose);
  // A column is the text's 0-based place in the line plus 2: "Sea Map" starts at place 5, so 7.
  // The search resumes just after the open character, not after the close, so two opens can share
  // one close and give two links, the outer text holding the inner one. An open with no close
  // after it gives none.
  const Case cases[] = {
      {"text" + o + "Sea Map" + c, {"Sea Map"}, {7}},
      {o + "a" + o + "b" + c, {"a" + o + "b", "b"}, {3, 5}},
      {"x" + o + "y", {}, {}},
      {o + "a " + o + "b" + c + " " + o + "c", {"a " + o + "b", "b"}, {3, 6}},
      {c + "x" + o + "y" + c, {"y"}, {5}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    ScanLinks(v.pc, v.run, v.windows, v.doc, v.nested, &k.line, 1);
    const LevelTable& t = v.nested.LevelTables[kDocumentLevel];
    // Has to stop the test on a mismatch: the loop below indexes the expected lists by LinkCount,
    // and a larger count would read past their ends. Links counts from 1, the lists from 0.
    ASSERT_EQ(t.LinkCount, static_cast<int>(k.texts.size()));
    for (int i = 1; i <= t.LinkCount; ++i) {
      EXPECT_EQ(t.Links[i].LinkText, k.texts[static_cast<std::size_t>(i - 1)]);
      EXPECT_EQ(t.Links[i].LinkColumn, k.columns[static_cast<std::size_t>(i - 1)]);
      EXPECT_EQ(t.Links[i].LinkRow, 1);
    }
  }
  // The key form of a link: capitals, blanks outside quotes removed.
  EXPECT_EQ(FormLookupText("Sea Map"), "SEAMAP");
}

// A code beyond a byte (TALEMO.CFG warns of it) marks no link, as it marks
// no anchor for the builder: 300 is not taken as the byte 300 - 256 (",").
TEST_F(LinkUnitTest, ACodeBeyondAByteMarksNoLink) {
  // The comma stands before a close character, so an open code cut down to a byte (300 - 256 = 44)
  // would wrongly find the link "b".
  const std::string line = "a,b" + std::string(1, kClose) + " " + kOpen + "Sea" + kClose;
  // Likewise 431 - 256 is 175, the real close code. The last pair shows that the line does hold
  // one link when both codes fit.
  for (const auto& [open, close, links] :
       {std::tuple{300, 175, 0}, std::tuple{174, 431, 0}, std::tuple{174, 175, 1}}) {
    SCOPED_TRACE(std::to_string(open) + " " + std::to_string(close));
    v.run.params.LinkOpenChar = open;
    v.run.params.LinkCloseChar = close;
    ScanLinks(v.pc, v.run, v.windows, v.doc, v.nested, &line, 1);
    EXPECT_EQ(v.nested.LevelTables[kDocumentLevel].LinkCount, links);
  }
}

TEST_F(LinkUnitTest, APageKeepsItsFirstHundredLinks) {
  std::vector<std::string> rows(20);
  for (int r = 0; r < 20; ++r) {
    // Six links on each of 20 rows make 120, twenty more than the table keeps, numbered from L0
    // across the page.
    for (int i = 0; i < 6; ++i)
      rows[static_cast<std::size_t>(r)] +=
          std::string(1, kOpen) + "L" + std::to_string(r * 6 + i) + kClose;
  }
  ScanLinks(v.pc, v.run, v.windows, v.doc, v.nested, rows.data(), 20);
  const LevelTable& t = v.nested.LevelTables[kDocumentLevel];
  EXPECT_EQ(t.LinkCount, 100);
  // The hundredth link is L99, as numbering starts at 0: 99 = 16 * 6 + 3, so it stands in the row
  // with index 16, which is LinkRow 17.
  EXPECT_EQ(t.Links[100].LinkText, "L99");
  EXPECT_EQ(t.Links[100].LinkRow, 17);
  // A new scan empties the table first.
  const std::string one = std::string(1, kOpen) + "x" + kClose;
  ScanLinks(v.pc, v.run, v.windows, v.doc, v.nested, &one, 1);
  // t is a reference to the table, so it shows the second scan. Entry 2 held L1 before and must be
  // blank, not merely beyond the count.
  EXPECT_EQ(t.LinkCount, 1);
  EXPECT_TRUE(t.Links[2].LinkText.empty());
}

TEST(LinkCommandTest, BatchFilesAndPicturesOnlyWithoutRedirection) {
  struct Case {
    const char* link;
    const char* command;
  };
  // An empty command means that the link runs nothing. The ending must close the first word
  // exactly, and the only redirection let through is the one put before a picture's name.
  const Case cases[] = {
      {"SETUP.BAT", "SETUP.BAT"},
      {"SETUP.BAT /Q", "SETUP.BAT /Q"},
      {"C:\\TOOLS\\SETUP.BAT", "C:\\TOOLS\\SETUP.BAT"},
      {"PHOTO.GIF", "TAL_PIC>NUL PHOTO.GIF"},
      {"SEA.PIC", "TAL_PIC>NUL SEA.PIC"},
      {"SEAMAP", ""},
      {"SETUP.BAT >AUTOEXEC.BAT", ""},
      {"SETUP.BAT<KEYS", ""},
      {"PHOTO.GIF >C:\\CONFIG.SYS", ""},
      {"SETUP.BAT | FORMAT", ""},
      {"RUN SETUP.BAT", ""},
      {"README.BATCH", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkCommand(c.link), c.command) << c.link;
}

TEST_F(LinkUnitTest, FindKeyFindsEveryKeyOfEverySmallFileAndNothingElse) {
  // In ascending order, with "DA" straight after its own prefix "D". The missing keys fall before,
  // between and after these, and include a longer form of "B" and the empty key.
  const std::vector<std::string> all = {"B", "D", "DA", "F", "H", "J", "L", "N"};
  const std::vector<std::string> missing = {"A", "C", "DB", "E", "G",  "I",
                                            "K", "M", "O",  "Z", "BB", ""};
  for (std::size_t n = 1; n <= all.size(); ++n) {
    SCOPED_TRACE(n);
    testing_support::TestDatabase db;
    // Each record gets its own line number, so a hit also proves which record was found: "DA", at
    // index 2, must give 12.
    for (std::size_t i = 0; i < n; ++i)
      db.AddKeyRecord({FormKeyText(all[i]), static_cast<int32_t>(i + 10), 3});
    ASSERT_TRUE(db.WriteKeys(pc.host_files(), "K.KEY").ok());
    ASSERT_EQ(pc.files().Open("K.KEY", OpenMode::kRead, &v.db.key_file), 0);
    v.db.KeyCount = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) {
      v.nested.SearchKey = all[i];
      KeyRecord found;
      ASSERT_TRUE(FindKey(v.pc, v.db, v.nested.SearchKey, found)) << all[i];
      EXPECT_EQ(found.LineAfterAnchor, static_cast<int32_t>(i + 10));
    }
    for (const std::string& m : missing) {
      v.nested.SearchKey = m;
      KeyRecord found;
      EXPECT_FALSE(FindKey(v.pc, v.db, v.nested.SearchKey, found)) << m;
    }
    // Keys not yet in this file must miss too: with n = 3, "F" to "N" are absent.
    for (std::size_t i = n; i < all.size(); ++i) {
      v.nested.SearchKey = all[i];
      KeyRecord found;
      EXPECT_FALSE(FindKey(v.pc, v.db, v.nested.SearchKey, found)) << all[i];
    }
    // The next round writes K.KEY anew and reuses the handle variable, so the file is closed
    // first.
    ASSERT_EQ(pc.files().Close(v.db.key_file), 0);
  }
}

// Counts the reads of the key file.
class CountingFiles : public talemo::ForwardingDosFiles {
 public:
  using ForwardingDosFiles::ForwardingDosFiles;
  int Read(talemo::DosHandle h, void* b, std::size_t c, std::size_t* d) override {
    ++reads;
    return target_.Read(h, b, c, d);
  }
  int reads = 0;
};

TEST_F(LinkUnitTest, AOneRecordKeyFileTakesOneReadOrTwo) {
  ASSERT_TRUE(testing_support::TestDatabase()
                  .AddKeyRecord({FormKeyText("ONLY"), 5, 1})
                  .WriteKeys(pc.host_files(), "K.KEY")
                  .ok());
  CountingFiles files(pc.host_files());
  // Set before Open, so that the key file is opened and read through the counter.
  pc.SetFiles(&files);
  ASSERT_EQ(pc.files().Open("K.KEY", OpenMode::kRead, &v.db.key_file), 0);
  v.db.KeyCount = 1;
  KeyRecord found;
  v.nested.SearchKey = "ONLY";
  EXPECT_TRUE(FindKey(v.pc, v.db, v.nested.SearchKey, found));
  EXPECT_EQ(files.reads, 1);
  v.nested.SearchKey = "OTHER";
  EXPECT_FALSE(FindKey(v.pc, v.db, v.nested.SearchKey, found));
  // The count is never reset: 3 is the one read of the hit plus two for the miss.
  EXPECT_EQ(files.reads, 3);
  ASSERT_EQ(pc.files().Close(v.db.key_file), 0);
  // files ends with this test body while pc lives on in the fixture, so pc must drop its pointer,
  // and only after the handle is closed.
  pc.SetFiles(nullptr);
}

TEST_F(LinkUnitTest, AShortKeyFileIsNotFoundInsteadOfRead) {
  {
    // The inner block closes the stream, so the bytes are in the file before it is opened for
    // reading.
    std::ofstream out("K.KEY", std::ios::binary | std::ios::trunc);
    out << "SHORT";
  }
  ASSERT_EQ(pc.files().Open("K.KEY", OpenMode::kRead, &v.db.key_file), 0);
  v.db.KeyCount = 3;  // more than the file holds
  // The key equals the file's only bytes, so a match against a partly read record would show as a
  // false hit.
  v.nested.SearchKey = "SHORT";
  KeyRecord found;
  EXPECT_FALSE(FindKey(v.pc, v.db, v.nested.SearchKey, found));
  ASSERT_EQ(pc.files().Close(v.db.key_file), 0);
}

}  // namespace
}  // namespace talemo::testing_viewer
