// BOOKMARKS=KEEP: the old index's bookmarks carried to the new entries of
// the same title when they still lie within the entry; by default, and
// for every other entry, the Bookmark is 1.
#include <gtest/gtest.h>

#include "tests/builder/builder_fixture.h"

namespace talemo {
namespace {

class KeptBookmarksTest : public testing_support::BuilderTest {
 protected:
  // The new source: First (3 lines), Second (5), Second again (2), Third (2).
  void SetUp() override {
    BuilderTest::SetUp();
    WriteHostFile("DB.UPD",
                  "First\r\na\r\nb\r\n@#$\r\n"
                  "Second\r\n1\r\n2\r\n3\r\n4\r\n@#$\r\n"
                  "Second\r\nx\r\n@#$\r\n"
                  "Third\r\ny\r\n");
  }
  // The configuration of the fixture with a BOOKMARKS line (none if null).
  void Configure(const char* bookmarks) {
    WriteConfig("END");
    if (bookmarks)
      WriteHostFile("TALEMO.CFG", ReadHostFile("TALEMO.CFG") + "BOOKMARKS=" + bookmarks + "\r\n");
  }
  // An old index whose entries and bookmarks the viewer left behind.
  void OldIndex() {
    const std::vector<IndexRecord> old = {
        {"First", 1, 3, 2, 0}, {"Second", 4, 9, 4, 0},  {"Second", 13, 9, 2, 0},
        {"Gone", 22, 4, 3, 0}, {"Third", 26, 20, 9, 0}, {"Plain", 46, 3, 1, 0},
    };
    ASSERT_TRUE(WriteIndexFile(pc.files(), "DB.NDX", old, MakeTrailer(7, "old")).ok());
  }
  std::vector<int> Bookmarks() {
    std::vector<int> marks;
    for (const IndexRecord& e : ReadIndex().entries) marks.push_back(e.Bookmark);
    return marks;
  }
};

TEST_F(KeptBookmarksTest, ByDefaultEveryBookmarkIsOne) {
  for (const char* value : {static_cast<const char*>(nullptr), "RESET", ""}) {
    SCOPED_TRACE(value ? value : "no line");
    Configure(value);
    OldIndex();
    EXPECT_EQ(Build(), 0) << AllReports();
    EXPECT_EQ(Bookmarks(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(Reported("carried over")) << AllReports();
    EXPECT_FALSE(Reported("warning")) << AllReports();
  }
}

TEST_F(KeptBookmarksTest, KeepCarriesThemByTitleWithinTheNewLines) {
  for (const char* value : {"KEEP", "keep"}) {
    SCOPED_TRACE(value);
    Configure(value);
    OldIndex();
    EXPECT_EQ(Build(), 0) << AllReports();
    // Second takes its first old entry's line 4; the second Second has only
    // two lines now, and Third two instead of twenty.
    EXPECT_EQ(Bookmarks(), (std::vector<int>{2, 4, 1, 1}));
    EXPECT_TRUE(Reported("TAL_CRE: DB.NDX: 2 bookmarks carried over")) << AllReports();
    EXPECT_TRUE(
        Reported("DB.NDX: warning: the bookmark at line 4 of \"Second\" is dropped: the "
                 "entry now has 2 lines"))
        << AllReports();
    EXPECT_TRUE(Reported("DB.NDX: warning: the bookmark at line 9 of \"Third\" is dropped"))
        << AllReports();
    EXPECT_TRUE(
        Reported("DB.NDX: warning: the bookmark at line 3 of \"Gone\" is dropped: no entry "
                 "has that title now"))
        << AllReports();
    EXPECT_FALSE(Reported("\"Plain\"")) << "a bookmark of 1 is no bookmark to drop";
  }
}

TEST_F(KeptBookmarksTest, WithoutAnUsableOldIndexNothingIsCarried) {
  Configure("KEEP");
  EXPECT_EQ(Build(), 0) << AllReports();  // no old index at all
  EXPECT_TRUE(Reported("DB.NDX: 0 bookmarks carried over")) << AllReports();
  EXPECT_FALSE(Reported("warning")) << AllReports();

  WriteHostFile("DB.NDX", std::string(100, 'x'));  // no index
  EXPECT_EQ(Build(), 0) << AllReports();
  EXPECT_EQ(Bookmarks(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(
      Reported("DB.NDX: warning: the old index not read: size 100 is not a multiple of 88: "
               "every bookmark is reset to 1"))
      << AllReports();
}

TEST_F(KeptBookmarksTest, AnUnknownValueIsNamed) {
  Configure("KEPP");
  OldIndex();
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(Bookmarks(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(Reported("TALEMO.CFG: warning: BOOKMARKS=KEPP is neither KEEP nor RESET"))
      << AllReports();
}

}  // namespace
}  // namespace talemo
