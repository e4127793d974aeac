// The tests' database writer against the builder: a database described to
// it entry by entry is, byte for byte, the one TAL_CRE builds of the same
// source, so tests laid down through it meet what readers meet.
#include <gtest/gtest.h>

#include "tests/builder/builder_fixture.h"
#include "tests/common/test_database.h"

namespace talemo {
namespace {

class TestDatabaseAgreementTest : public testing_support::BuilderTest {};

TEST_F(TestDatabaseAgreementTest, DescribedEntriesGiveTheBuildersFiles) {
  WriteConfig("END");
  WriteHostFile("DB.UPD",
                "Harbour\r\nThe [Sea map] and {Sea map}\r\na line\r\nEND\r\n@#$\r\n"
                "Boats\r\nat dawn, see {sea map}\r\n[Tides] in\r\nshort\r\n");
  ASSERT_EQ(Build(), 0) << AllReports();

  testing_support::TestDatabase db;
  db.AddTitled("Harbour", {"The [Sea map] and {Sea map}", "a line", "END"});
  db.AddTitled("Boats", {"at dawn, see {sea map}", "[Tides] in", "short"});
  // Windows from the line after the anchor through the window end; one
  // cut by the end of the source counts a line more, as the builder's
  // window rule has it.
  db.Key("Tides", db.TextLine(2, 3), 2).Key("Sea map", db.TextLine(1, 2), 2);
  db.Description("Test");
  EXPECT_EQ(ReadHostFile("DB.NDX"), db.IndexFile());
  EXPECT_EQ(ReadHostFile("DB.DB"), db.TextFile());
  EXPECT_EQ(ReadHostFile("DB.KEY"), db.KeyFile());
}

}  // namespace
}  // namespace talemo
