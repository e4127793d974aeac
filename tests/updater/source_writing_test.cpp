// The updater's main path: the source file in its exact form, what the
// screen shows, and the scripted run's report.
#include <gtest/gtest.h>

#include "tests/updater/updater_fixture.h"

namespace talemo::updater_testing {
namespace {

TEST_F(UpdaterTest, WritesEachEntryTrimmedWithMarkersBetween) {
  MakeDatabase({
      {"  First title", {"line with trailing blanks   ", "   leading blanks kept", ""}},
      {"Second",
       {"\x10"
        "anchor\x11 and \xae"
        "link\xaf",
        "\xc4\xc4\xc4"}},
      {"Third", {}},
  });
  ScratchDirectory::WriteOlder("DB.UPD", "the old source, to be replaced");
  EXPECT_EQ(Update(), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"),
            "  First title\r\n"
            "line with trailing blanks\r\n"
            "   leading blanks kept\r\n"
            "\r\n"
            "@#$\r\n"
            "Second\r\n"
            "\x10"
            "anchor\x11 and \xae"
            "link\xaf\r\n"
            "\xc4\xc4\xc4\r\n"
            "@#$\r\n"
            "Third\r\n");
  EXPECT_FALSE(std::filesystem::exists("DB.UP$")) << "the work file was left behind";
  EXPECT_TRUE(std::filesystem::exists("DB.DB")) << "a text file it did not unpack was deleted";
  EXPECT_TRUE(ReportsMention("DB.UPD is ready for editing.")) << AllReports();
}

TEST_F(UpdaterTest, OneEntryHasNoMarkerAndNoEntriesGiveAnEmptyFile) {
  MakeDatabase({{"Only", {"text"}}});
  EXPECT_EQ(Update(), upd_status::kUpdated);
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "Only\r\ntext\r\n");

  MakeDatabase({}, "NONE");
  EXPECT_EQ(Update({"none"}), upd_status::kUpdated) << AllReports();
  ASSERT_TRUE(std::filesystem::exists("NONE.UPD"));
  EXPECT_EQ(ScratchDirectory::Read("NONE.UPD"), "");
}

TEST_F(UpdaterTest, ATextWidthOfZeroReadsAs78) {
  // The trailer says "  0"; the text file's lines are 78 bytes wide.
  testing_support::TestDatabase db;
  db.Add("Wide", {"Wide", std::string(77, 'x') + "y"}).Width(78).TextWidthField("  0");
  ASSERT_EQ(db.Write(pc.files(), "DB").problem, "");
  EXPECT_EQ(Update(), upd_status::kUpdated);
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "Wide\r\n" + std::string(77, 'x') + "y\r\n");
}

TEST_F(UpdaterTest, ShowsTheTitlesInItsWindowAndTheClosingBox) {
  pc.SetInteractive(true);
  std::vector<Entry> entries;
  for (int i = 1; i <= 20; ++i) entries.push_back({"Title " + std::to_string(i), {"body"}});
  MakeDatabase(entries);
  const auto status = Update();
  EXPECT_EQ(status, upd_status::kUpdated);
  const std::string screen = ScreenText(pc.video());
  // The main window carries the source file name; the box stays at the end.
  EXPECT_NE(ScreenRow(pc.video(), 3).find(" DB.UPD "), std::string::npos) << screen;
  EXPECT_NE(ScreenRow(pc.video(), 11).find("DB.UPD is ready for editing."), std::string::npos)
      << screen;
  // Twenty titles in sixteen rows: the list has scrolled by four.
  // (column 6 is the frame, the titles start at column 7)
  EXPECT_NE(ScreenRow(pc.video(), 4).find("█Title 5 "), std::string::npos) << screen;
  EXPECT_NE(ScreenRow(pc.video(), 19).find("█Title 20 "), std::string::npos) << screen;
  EXPECT_FALSE(pc.video().CursorVisible());
  // The closing wait of about two seconds ran on the virtual clock.
  EXPECT_GE(pc.virtual_clock().Micros(), 12LL * 3600 * 1'000'000 + 1'900'000);
}

TEST_F(UpdaterTest, HelpVersionAndABadCommandLine) {
  EXPECT_EQ(Update({"--help"}), 0);
  EXPECT_TRUE(ReportsMention("Usage: TAL_UPD NAME"));
  EXPECT_EQ(Update({"--version"}), 0);
  EXPECT_TRUE(ReportsMention("TAL_UPD (Talemo) "));
  EXPECT_EQ(Update({}), upd_status::kMissing);
  EXPECT_TRUE(ReportsMention("no database name"));
  EXPECT_EQ(Update({"--frobnicate", "DB"}), upd_status::kMissing);
  EXPECT_TRUE(ReportsMention("unknown option --frobnicate"));
}

}  // namespace
}  // namespace talemo::updater_testing
