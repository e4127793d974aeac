// TAL_IMP on whole sections of the installed manual pages (tests labelled
// slow): the database the builder makes of them must be whole. Each
// section is a case of its own, so that none runs long; the pages of all
// three whose names begin with "s" go in together as well, so that links
// from one section into another are made and checked too.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/program_run.h"
#include "tests/importer/importer_fixture.h"

namespace talemo::testing_support {
namespace {

const char* const kSections[] = {"2", "5", "7"};

class ManSectionsTest : public ImporterTest {
 protected:
  // Every page an entry, no dead link, no anchor without its key; what the
  // builder may still say is only that characters are shown as a stand-in.
  void ExpectWhole(const std::string& name) {
    for (const std::string& warning : CheckWarnings(name))
      EXPECT_NE(warning.find(" shown as '"), std::string::npos) << warning;
  }
};

class WholeSectionTest : public ManSectionsTest,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(WholeSectionTest, AWholeSectionGivesADatabaseTheBuilderFindsWhole) {
  ASSERT_EQ(ImportWithMan({"--man", GetParam(), "section" + GetParam()}), 0) << KeptReports();
  ExpectWhole("SECTION" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sections, WholeSectionTest, ::testing::Values("2", "5", "7"),
                         [](const ::testing::TestParamInfo<std::string>& each) {
                           return "section" + each.param;
                         });

// The page files of `section` whose names begin with `start`, in every
// directory of the manual path.
std::vector<std::string> PageFiles(const std::string& section, char start) {
  std::string manpath = RunProgram({.program = "manpath", .args = {"-q"}}).output;
  while (!manpath.empty() && manpath.back() == '\n') manpath.pop_back();
  std::vector<std::string> files;
  std::istringstream roots(manpath);
  for (std::string root; std::getline(roots, root, ':');) {
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(root + "/man" + section, error)) {
      const std::string name = file.path().filename().string();
      if (!name.empty() && name[0] == start && file.is_regular_file()) {
        files.push_back(file.path().string());
      }
    }
  }
  return files;
}

TEST_F(ManSectionsTest, PagesOfThreeSectionsTogetherLinkAcrossThem) {
  std::vector<std::string> args = {"--man"};
  for (const char* section : kSections) {
    const std::vector<std::string> files = PageFiles(section, 's');
    ASSERT_FALSE(files.empty()) << "no page of section " << section << " begins with s";
    args.insert(args.end(), files.begin(), files.end());
  }
  args.emplace_back("across");
  ASSERT_EQ(ImportWithMan(args), 0) << KeptReports();
  // A page of section 2 links into section 7 (signal(7) and its like).
  const std::string source = ReadHostFile("ACROSS.UPD");
  EXPECT_NE(source.find("(7)\xC2\xBB"), std::string::npos)
      << "no link into section 7 among the pages";
  ExpectWhole("ACROSS");
}

}  // namespace
}  // namespace talemo::testing_support
