// TAL_IMP on whole sections of the installed manual pages (a test
// labelled slow): the database the builder makes of them must be whole.
#include <gtest/gtest.h>

#include "tests/importer/importer_fixture.h"

namespace talemo::testing_support {
namespace {

using ManSectionsTest = ImporterTest;

// Whole sections of the installed pages: every page an entry, no dead
// link, no anchor without its key; what the builder may still say is only
// that characters are shown as a stand-in.
TEST_F(ManSectionsTest, WholeSectionsGiveADatabaseTheBuilderFindsWhole) {
  ASSERT_EQ(ImportWithMan({"--man", "2", "5", "7", "sections"}), 0);
  for (const std::string& warning : CheckWarnings("SECTIONS"))
    EXPECT_NE(warning.find(" shown as '"), std::string::npos) << warning;
}

}  // namespace
}  // namespace talemo::testing_support
