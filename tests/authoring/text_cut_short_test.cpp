// The warning of a text file shorter than its index says, which the
// viewer and TALEMO -K give through one routine (their own tests show it
// at their starts): where it names the file, and when it says nothing.
#include "authoring/text_cut_short.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/scratch_directory.h"

namespace talemo::testing_support {
namespace {

class TextCutShortTest : public WorkDirTest {};

TEST_F(TextCutShortTest, NamesTheTextWhereItsBytesAreAndOnlyAFaultItSaw) {
  std::filesystem::create_directories("shelf");
  std::filesystem::create_directories("work");
  WriteHostFile("shelf/T.DB", "text");
  std::filesystem::create_symlink("../shelf/T.DB", "work/T.DB");
  const std::string real = std::filesystem::canonical("shelf/T.DB").string();
  const struct {
    const char* what;
    DbResult check;
    std::vector<std::string> said;
  } cases[] = {
      {"all well", {}, {}},
      {"the index could not be read", {5, "cannot be read"}, {}},
      {"cut short",
       {0,
        "entry 2 \"\x1B"
        "End\": lines 3 to 5 lie outside"},
       {real + ": warning: entry 2 \"\xE2\x86\x90"
               "End\": lines 3 to 5 lie outside"}},
  };
  for (const auto& c : cases) {
    pc.ClearReports();
    ReportTextCutShort(pc, "work/T.DB", c.check);
    EXPECT_EQ(pc.Reports(), c.said) << c.what;
  }
}

}  // namespace
}  // namespace talemo::testing_support
