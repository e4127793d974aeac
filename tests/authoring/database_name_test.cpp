// The database name as the programs take it: bare or as one of its files,
// and named in messages by the path the user typed, in the file's own
// letter case, so that FILE:LINE opens in an editor.
#include "authoring/database_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "builder/tal_cre.h"
#include "starter/starter.h"
#include "tests/common/scratch_directory.h"
#include "tests/database/work_dir.h"
#include "updater/tal_upd.h"
#include "web/tal_web.h"

namespace talemo {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;

TEST(DatabaseNameTest, AFileOfTheDatabaseNamesTheDatabase) {
  struct Case {
    std::vector<std::string> words;
    const char* dos;
    const char* typed;
  } cases[] = {
      {{"manual"}, "MANUAL", "manual"},
      {{"manual.upd"}, "MANUAL", "manual"},
      {{"Manual.NDX"}, "MANUAL", "Manual"},
      {{"docs/Manual.dbc"}, "DOCS/MANUAL", "docs/Manual"},
      {{"  my", "docs\\Man-Pages.Upd"}, "MY DOCS\\MAN-PAGES", "my docs\\Man-Pages"},
      // Other extensions are part of the name, and only one is taken off.
      {{"manual.db"}, "MANUAL.DB", "manual.db"},
      {{"manual.key"}, "MANUAL.KEY", "manual.key"},
      {{"a.upd.ndx"}, "A.UPD", "a.upd"},
      // An extension alone is a name, not an empty one.
      {{".UPD"}, ".UPD", ".UPD"},
      {{"docs/.ndx"}, "DOCS/.NDX", "docs/.ndx"},
      {{"C:.UPD"}, "C:.UPD", "C:.UPD"},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    const DatabaseName name = DatabaseNameFrom(c.words);
    EXPECT_EQ(name.dos, c.dos) << c.typed;
    EXPECT_EQ(name.typed, c.typed);
    EXPECT_EQ(DatabaseNameOf(c.words), c.dos);
  }
}

TEST(DatabaseNameTest, AShownPathKeepsUtf8AndDisarmsControlCodes) {
  EXPECT_EQ(ShownPath("my docs/Café.UPD"), "my docs/Café.UPD");
  // ESC, a C1 control in UTF-8 (CSI) and a byte that is no UTF-8.
  const std::string shown = ShownPath(
      "a\x1b[2Jb\xc2\x9b"
      "c\xff");
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\xc2\x9b"), std::string::npos) << shown;
  EXPECT_EQ(shown, "a←[2Jb┬¢c\u00a0");
}

class ShownNameTest : public testing_support::WorkDirTest {};

TEST_F(ShownNameTest, AFileIsShownInItsOwnSpellingInTheDirectoryAsTyped) {
  ScratchDirectory::Write("mandb/ManPages.upd", "x");
  const DatabaseName name = DatabaseNameFrom({"mandb/manpages"});
  EXPECT_EQ(ShownFileName(pc.files(), name, ".UPD"), "mandb/ManPages.upd");
  // A file not there yet: the name it is made with.
  EXPECT_EQ(ShownFileName(pc.files(), name, ".NDX"), "mandb/MANPAGES.NDX");
  // A relative path stays relative, "./" and ".." as typed.
  ScratchDirectory::Write("up.UPD", "x");
  fs::create_directory("sub");
  EXPECT_EQ(ShownFileName(pc.files(), DatabaseNameFrom({"sub/../UP"}), ".UPD"), "sub/../up.UPD");
  EXPECT_EQ(ShownFileName(pc.files(), DatabaseNameFrom({"./Up"}), ".UPD"), "./up.UPD");
}

TEST_F(ShownNameTest, AProblemNamesTheDatabasesFilesAsShown) {
  ScratchDirectory::Write("mandb/ManPages.ndx", "x");
  const DatabaseName name = DatabaseNameFrom({"mandb/manpages"});
  EXPECT_EQ(ShownProblem(pc.files(), name, "MANDB/MANPAGES.NDX: damaged (see MANDB/MANPAGES.DB)"),
            "mandb/ManPages.ndx: damaged (see mandb/MANPAGES.DB)");
  // A longer name that starts the same is another file.
  EXPECT_EQ(ShownProblem(pc.files(), name, "MANDB/MANPAGES.NDXX and XMANDB/MANPAGES.DB"),
            "MANDB/MANPAGES.NDXX and XMANDB/MANPAGES.DB");
}

// Every program that takes a database name, on a database whose folder and
// files have letters of both cases, named each way a user or a shell
// completion gives it.
class NamedProgramsTest : public testing_support::WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    fs::copy_file(TALEMO_DATA_DIR "/TALEMO.MSG", "TALEMO.MSG");
    fs::copy_file(TALEMO_DATA_DIR "/TALEMO.CFG", "TALEMO.CFG");
    pc.SetInteractive(false);
  }
  int Run(int (*program)(Platform&, const std::vector<std::string>&),
          const std::vector<std::string>& args) {
    pc.ClearReports();
    std::optional<int> status = pc.Run([&](Platform& p) { return program(p, args); });
    EXPECT_TRUE(status.has_value());
    return status.value_or(-1);
  }
  std::string Reports() const { return testing_support::AllReportsOf(pc); }
};

TEST_F(NamedProgramsTest, EveryProgramTakesTheNameOrItsFilesAndShowsThePathAsTyped) {
  // The shipped markers: anchor 16/17, link 174/175; one link leads nowhere.
  const std::string source = "Title\r\n\x10here\x11 \xAEhere\xAF \xAEnowhere\xAF\r\n";
  for (const char* given : {"My Docs/Man-Pages", "My Docs/Man-Pages.upd", "My Docs/man-pages.UPD",
                            "My Docs/Man-Pages.NDX", "My Docs/Man-Pages.dbc"}) {
    SCOPED_TRACE(given);
    fs::remove_all("My Docs");
    ScratchDirectory::Write("My Docs/Man-Pages.upd", source);
    const std::string stem = DatabaseNameFrom({given}).typed;

    EXPECT_EQ(Run(TalCreMain, {"--check", given}), cre_status::kCheckFound);
    EXPECT_TRUE(testing_support::AnyReportHas(pc, "My Docs/Man-Pages.upd:2: warning: "))
        << Reports();

    EXPECT_EQ(Run(TalCreMain, {"--description", "d", given}), cre_status::kBuilt) << Reports();
    EXPECT_TRUE(fs::exists("My Docs/MAN-PAGES.NDX"));
    EXPECT_TRUE(testing_support::AnyReportHas(pc, "TAL_CRE: My Docs/MAN-PAGES.NDX: 1 entries"))
        << Reports();

    fs::last_write_time("My Docs/Man-Pages.upd",
                        fs::last_write_time("My Docs/MAN-PAGES.NDX") - std::chrono::minutes(1));
    EXPECT_EQ(Run(TalUpdMain, {given}), upd_status::kUpdated) << Reports();
    EXPECT_EQ(ScratchDirectory::Read("My Docs/Man-Pages.upd"), source);
    EXPECT_TRUE(testing_support::AnyReportHas(pc, "TAL_UPD: Writing My Docs/Man-Pages.upd"))
        << Reports();

    EXPECT_EQ(Run(TalWebMain, {given, "site"}), 0) << Reports();
    EXPECT_TRUE(testing_support::AnyReportHas(pc, stem + ":1:2: warning: link")) << Reports();

    const std::size_t outputs = pc.Outputs().size();
    EXPECT_EQ(Run(TalemoMain, {"--titles", given}), 0) << Reports();
    ASSERT_EQ(pc.Outputs().size(), outputs + 1);
    EXPECT_EQ(pc.Outputs().back(), "1\tTitle");
  }
}

TEST_F(NamedProgramsTest, AMissingFileIsNamedAsTyped) {
  fs::create_directory("Docs");
  struct Case {
    int (*program)(Platform&, const std::vector<std::string>&);
    std::vector<std::string> args;
    int status;
    const char* shown;
  } cases[] = {
      {TalCreMain, {"Docs/Gone.UPD"}, cre_status::kUsage, "TAL_CRE: Docs/GONE.UPD: file not found"},
      {TalCreMain,
       {"--check", "Docs/Gone"},
       cre_status::kCheckUnreadable,
       "TAL_CRE: Docs/GONE.UPD: file not found"},
      {TalUpdMain,
       {"Docs/gone.ndx"},
       upd_status::kMissing,
       "TAL_UPD: Docs/GONE.NDX: file not found"},
      {TalWebMain, {"Docs/Gone", "site"}, 1, "TAL_WEB: Docs/GONE.NDX: "},
      {TalemoMain, {"Docs/Gone.NDX"}, 1, "(no Docs/Gone.NDX)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Run(c.program, c.args), c.status);
    EXPECT_TRUE(testing_support::AnyReportHas(pc, c.shown)) << Reports();
  }
}

}  // namespace
}  // namespace talemo
