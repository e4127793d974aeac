// The tests' database writer: what it writes is a database every reader
// takes whole, the bytes it hands to tests without a file service are the
// ones its writers leave, and its spoilers break only what they name.
#include "tests/common/test_database.h"

#include <gtest/gtest.h>

#include "database/database_opening.h"
#include "tests/common/stored_database.h"
#include "tests/database/work_dir.h"

namespace talemo {
namespace {

using testing_support::TestDatabase;
using testing_support::WorkDirTest;

class TestDatabaseTest : public WorkDirTest {
 protected:
  // Two entries, the second one's title line not its title, and two keys
  // given out of key order.
  static TestDatabase Small() {
    TestDatabase db;
    db.AddTitled("First", {"a line", "the longest line of all"});
    db.Add("Second", {"Second's title line", "zeta anchor", "alpha anchor"});
    db.Key("Zeta", 5, 1).Key("alpha", 6, 0).Description("Small");
    return db;
  }
};

TEST_F(TestDatabaseTest, LaysEntriesOutAsTheBuilderDoes) {
  const TestDatabase db = Small();
  ASSERT_EQ(db.entries().size(), 2u);
  EXPECT_EQ(db.entries()[0], (IndexRecord{"First", 1, 3, 1, 0}));
  EXPECT_EQ(db.entries()[1], (IndexRecord{"Second", 4, 3, 1, 0}));
  EXPECT_EQ(db.TextLine(2, 3), 6);
  EXPECT_EQ(db.width(), 23);
  EXPECT_EQ(db.Trailer(), MakeTrailer(23, "Small"));
  const std::vector<KeyRecord> keys = db.Keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (KeyRecord{FormKeyText("ALPHA"), 7, 0}));
  EXPECT_EQ(keys[1], (KeyRecord{FormKeyText("ZETA"), 6, 1}));
}

// Each reader's own check takes the index, and the text and key files
// hold what the index and keys promise; the bytes a tmux run writes by
// itself are those of the writers.
TEST_F(TestDatabaseTest, WritesADatabaseEveryReaderTakes) {
  const TestDatabase db = Small();
  ASSERT_EQ(db.Write(pc.files(), "DB").problem, "");
  for (IndexCheck check : {IndexCheck::kTrailer, IndexCheck::kLineChain, IndexCheck::kWholeShape}) {
    DosHandle h = kNoHandle;
    IndexTrailer found;
    const IndexOpening opening = OpenIndexFile(pc.files(), "DB.NDX", check, &h, &found);
    ASSERT_TRUE(opening.ok()) << opening.shape.problem;
    EXPECT_EQ(found.entries, 2);
    EXPECT_EQ(found.width, 23);
    ASSERT_EQ(pc.files().Close(h), 0);
  }
  DosHandle h = kNoHandle;
  ASSERT_EQ(pc.files().Open("DB.DB", OpenMode::kRead, &h), 0);
  int64_t lines = 0;
  EXPECT_TRUE(CountTextLines(pc.files(), h, 23, &lines).ok());
  EXPECT_EQ(lines, 6);
  std::string line;
  EXPECT_TRUE(ReadTextLine(pc.files(), h, 23, 5, &line).ok());
  EXPECT_EQ(line, "zeta anchor            ");
  ASSERT_EQ(pc.files().Close(h), 0);
  ASSERT_EQ(pc.files().Open("DB.KEY", OpenMode::kRead, &h), 0);
  int32_t keys = 0;
  EXPECT_TRUE(CountKeyRecords(pc.files(), h, &keys).ok());
  EXPECT_EQ(keys, 2);
  ASSERT_EQ(pc.files().Close(h), 0);

  EXPECT_EQ(ReadHostFile("DB.NDX"), db.IndexFile());
  EXPECT_EQ(ReadHostFile("DB.DB"), db.TextFile());
  EXPECT_EQ(ReadHostFile("DB.KEY"), db.KeyFile());
}

TEST_F(TestDatabaseTest, NamesTheTextFileAsAskedAndLeavesNoOldKeys) {
  ASSERT_EQ(Small().Write(pc.files(), "DOC", testing_support::TextFileName::kStem).problem, "");
  EXPECT_TRUE(HostFileExists("DOC"));
  EXPECT_FALSE(HostFileExists("DOC.DB"));
  ASSERT_TRUE(HostFileExists("DOC.KEY"));
  TestDatabase plain;
  plain.AddTitled("No anchors");
  ASSERT_EQ(plain.Write(pc.files(), "DOC", testing_support::TextFileName::kStem).problem, "");
  EXPECT_FALSE(HostFileExists("DOC.KEY")) << "the keys of the database before stayed";
  EXPECT_EQ(ReadHostFile("DOC"), "No anchors");
}

TEST_F(TestDatabaseTest, SpoilersChangeOnlyWhatTheyName) {
  const std::string index = Small().IndexFile();
  const std::string cut = testing_support::spoil::CutTrailer(index);
  EXPECT_EQ(cut, index.substr(0, 2 * index_layout::kRecordSize));
  WriteHostFile("CUT.NDX", cut);
  DosHandle h = kNoHandle;
  IndexTrailer found;
  const IndexOpening opening =
      OpenIndexFile(pc.files(), "CUT.NDX", IndexCheck::kTrailer, &h, &found);
  EXPECT_NE(opening.shape.problem.find("its last record gives no text width"), std::string::npos)
      << opening.shape.problem;

  const std::string marked = testing_support::WithBookmark(index, 2, 300);
  EXPECT_EQ(testing_support::BookmarkOf(marked, 2), 300);
  EXPECT_EQ(testing_support::BookmarkOf(marked, 1), 1);
  const std::size_t at = index_layout::kRecordSize + index_layout::kBookmarkOffset;
  EXPECT_EQ(marked.substr(0, at), index.substr(0, at));
  EXPECT_EQ(marked.substr(at + 2), index.substr(at + 2));

  WriteHostFile("HOST.NDX", index);
  testing_support::spoil::HostFile("HOST.NDX", testing_support::spoil::CutTrailer);
  EXPECT_EQ(ReadHostFile("HOST.NDX"), cut);
}

// The reader tests check what programs leave with: it gives back what the
// writer wrote, and refuses what no reader of a database takes.
TEST_F(TestDatabaseTest, TheStoredReaderGivesBackWhatWasWrittenAndRefusesTheRest) {
  ASSERT_EQ(Small().Write(pc.files(), "DOC").problem, "");
  const testing_support::StoredIndex index =
      testing_support::ReadStoredIndex(pc.files(), "DOC.NDX");
  ASSERT_TRUE(index.ok()) << index.problem;
  EXPECT_EQ(index.entries, Small().entries());
  EXPECT_EQ(index.trailer, Small().Trailer());
  const testing_support::StoredKeys keys = testing_support::ReadStoredKeys(pc.files(), "DOC.KEY");
  ASSERT_TRUE(keys.ok()) << keys.problem;
  EXPECT_EQ(keys.keys, Small().Keys());

  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  const std::string index_bytes = Small().IndexFile();
  const Case cases[] = {
      {"CUT.NDX", testing_support::spoil::CutTrailer(index_bytes), "CUT.NDX: "},
      {"ODD.NDX", index_bytes + "x", "ODD.NDX: "},
      {"ODD.KEY", Small().KeyFile() + "x", "ODD.KEY: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile(c.name, c.bytes);
    const std::string problem = std::string(c.name).ends_with(".KEY")
                                    ? testing_support::ReadStoredKeys(pc.files(), c.name).problem
                                    : testing_support::ReadStoredIndex(pc.files(), c.name).problem;
    EXPECT_TRUE(problem.starts_with(c.problem)) << problem;
  }
  EXPECT_EQ(testing_support::ReadStoredIndex(pc.files(), "NONE.NDX").problem,
            "NONE.NDX: cannot be opened");
}

}  // namespace
}  // namespace talemo
