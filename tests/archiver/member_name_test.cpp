// Which member names extraction may write: only those that stay below the current directory.
#include <gtest/gtest.h>

#include "extractor.h"

namespace lha {
namespace {

TEST(MemberName, OnlyNamesBelowTheCurrentDirectoryAreSafe) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"MANUAL.DB", true},
      {"sub/manual.db", true},
      {"a..b", true},
      {"..x/y", true},
      {"", false},
      {"/etc/passwd", false},
      {"../manual.db", false},
      {"sub/../../x", false},
      {"sub/..", false},
      {"..", false},
      {"\\abs", false},
      {"sub\\..\\..\\x", false},
      {"C:MANUAL.DB", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeMemberName(c.name), c.safe) << '"' << c.name << '"';
}

}  // namespace
}  // namespace lha
