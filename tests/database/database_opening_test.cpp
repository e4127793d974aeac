// Opening an index the way each reader asks for: what each check takes and
// refuses, with its words, and that nothing stays open when it refuses.
#include "database/database_opening.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "tests/database/work_dir.h"

namespace talemo {
namespace {

using testing_support::WorkDirTest;

std::string Trailer(std::string_view width) {
  TrailerRecord t = MakeTrailer(0, "desc");
  t.TextWidth = std::string(width);
  IndexBytes b = EncodeTrailerRecord(t);
  return {b.data(), b.size()};
}

std::string Entry(int32_t first, int16_t count) {
  IndexBytes b = EncodeIndexRecord({"T", first, count, 1, 0});
  return {b.data(), b.size()};
}

class OpenIndexFileTest : public WorkDirTest {};

// The viewer and the starter (kTrailer), the updater (kLineChain) and the
// web writer (kWholeShape) differ in what they take; each keeps its own.
TEST_F(OpenIndexFileTest, EachCheckTakesWhatItsReaderTakes) {
  struct Case {
    const char* what;
    std::string content;
    // What each check says: empty where it takes the index.
    const char* trailer;
    const char* line_chain;
    const char* whole_shape;
  };
  const Case cases[] = {
      {"a good index", Entry(1, 2) + Entry(3, 1) + Trailer(" 12"), "", "", ""},
      {"empty", "", "not a database (shorter than one record)",
       "not a database (shorter than one record)", "the trailer record is missing"},
      {"a width that is no number", Entry(1, 1) + Trailer("a5 "), "",
       "not a database (its last record gives no text width)", "is not a number"},
      {"entries that overlap", Entry(1, 2) + Entry(1, 2) + Trailer(" 12"), "",
       "damaged: record 2 starts at line 1", ""},
      {"bytes after the trailer", Entry(1, 1) + Trailer(" 12") + "xx", "", "",
       "is not a multiple of 88"},
  };
  const IndexCheck checks[] = {IndexCheck::kTrailer, IndexCheck::kLineChain,
                               IndexCheck::kWholeShape};
  for (const Case& c : cases) {
    WriteHostFile("DB.NDX", c.content);
    const char* expected[] = {c.trailer, c.line_chain, c.whole_shape};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(c.what) + ", check " + std::to_string(i));
      DosHandle h = kNoHandle;
      IndexTrailer found;
      const IndexOpening opening = OpenIndexFile(pc.files(), "DB.NDX", checks[i], &h, &found);
      EXPECT_EQ(opening.open_error, 0);
      if (std::string_view(expected[i]).empty()) {
        ASSERT_TRUE(opening.ok()) << opening.shape.problem;
        ASSERT_NE(h, kNoHandle);
        EXPECT_EQ(found.entries, static_cast<int64_t>(c.content.size() / 88 - 1));
        EXPECT_EQ(found.trailer.Description.substr(0, 4), "desc");
        (void)pc.files().Close(h);
      } else {
        EXPECT_FALSE(opening.ok());
        EXPECT_NE(opening.shape.problem.find(expected[i]), std::string::npos)
            << opening.shape.problem;
        EXPECT_EQ(h, kNoHandle) << "a refused index stayed open";
      }
    }
  }
}

TEST_F(OpenIndexFileTest, GivesTheWidthAndTheOpenError) {
  WriteHostFile("DB.NDX", Entry(1, 1) + Trailer("  0"));
  for (IndexCheck check :
       {IndexCheck::kTrailer, IndexCheck::kLineChain, IndexCheck::kWholeShape}) {
    DosHandle h = kNoHandle;
    IndexTrailer found;
    ASSERT_TRUE(OpenIndexFile(pc.files(), "DB.NDX", check, &h, &found).ok());
    EXPECT_EQ(found.width, text_layout::kDefaultWidth);
    EXPECT_TRUE(found.zero_width);
    (void)pc.files().Close(h);
    const IndexOpening missing = OpenIndexFile(pc.files(), "NONE.NDX", check, &h, &found);
    EXPECT_EQ(missing.open_error, dos::kFileNotFound);
    EXPECT_EQ(h, kNoHandle);
  }
}

}  // namespace
}  // namespace talemo
