// BOOKMARKS=KEEP: the old index's bookmarks carried to the new entries of
// the same title when they still lie within the entry; by default, and
// for every other entry, the Bookmark is 1.
#include <gtest/gtest.h>

#include "tests/builder/builder_fixture.h"
#include "tests/common/test_database.h"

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
    WriteOldIndex(old);
  }
  void WriteOldIndex(const std::vector<IndexRecord>& old) {
    testing_support::TestDatabase db;
    for (const IndexRecord& r : old) db.AddRecord(r);
    ASSERT_TRUE(db.Width(7).Description("old").WriteIndex(pc.files(), "DB.NDX").ok());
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
    // The two Seconds take the two old ones' lines 4 and 2, in order; Third
    // has two lines instead of twenty.
    EXPECT_EQ(Bookmarks(), (std::vector<int>{2, 4, 2, 1}));
    EXPECT_TRUE(Reported("TAL_CRE: DB.NDX: 3 bookmarks carried over")) << AllReports();
    EXPECT_TRUE(Reported("DB.NDX: warning: the bookmark at line 9 of \"Third\" is dropped"))
        << AllReports();
    EXPECT_TRUE(
        Reported("DB.NDX: warning: the bookmark at line 3 of \"Gone\" is dropped: no entry "
                 "has that title now"))
        << AllReports();
    EXPECT_FALSE(Reported("\"Plain\"")) << "a bookmark of 1 is no bookmark to drop";
  }
}

// Entries of the same title are matched in their order, each old bookmark
// given to one new entry at most; one that lies past its new entry's end is
// warned of once.
TEST_F(KeptBookmarksTest, EqualTitlesAreMatchedInOrder) {
  Configure("KEEP");
  std::string source;
  for (int lines : {60, 60, 60}) {
    if (!source.empty()) source += "@#$\r\n";
    source += "Same\r\n";
    for (int i = 1; i < lines; ++i) source += "l\r\n";
  }
  source += "@#$\r\nShort\r\nx\r\n@#$\r\nShort\r\ny\r\n";
  WriteHostFile("DB.UPD", source);
  const std::vector<IndexRecord> old = {{"Same", 1, 60, 10, 0},    {"Same", 61, 60, 50, 0},
                                        {"Same", 121, 60, 5, 0},   {"Short", 181, 30, 20, 0},
                                        {"Short", 211, 30, 25, 0}, {"Same", 241, 60, 7, 0}};
  WriteOldIndex(old);
  EXPECT_EQ(Build(), 0) << AllReports();
  EXPECT_EQ(Bookmarks(), (std::vector<int>{10, 50, 5, 1, 1}));
  EXPECT_TRUE(Reported("TAL_CRE: DB.NDX: 3 bookmarks carried over")) << AllReports();
  auto times = [&](const std::string& text) {
    int n = 0;
    for (const std::string& r : pc.Reports()) n += r.find(text) != std::string::npos ? 1 : 0;
    return n;
  };
  EXPECT_EQ(times("line 20 of \"Short\" is dropped: the entry now has 2 lines"), 1) << AllReports();
  EXPECT_EQ(times("line 25 of \"Short\" is dropped: the entry now has 2 lines"), 1) << AllReports();
  EXPECT_EQ(times("line 7 of \"Same\" is dropped: no entry has that title now"), 1) << AllReports();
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
