// Capitals: only a to z change, every other byte stays (the code page 437
// letters too), over buffers of lengths around the block the vector loop
// takes; endings and equality in capitals.
#include "platform/capitals.h"

#include <gtest/gtest.h>

#include <string>

namespace talemo {
namespace {

TEST(CapitalsTest, OnlyAToZChange) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string got = Capitals(all);
  ASSERT_EQ(got.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    const int want = b >= 'a' && b <= 'z' ? b - 32 : b;
    EXPECT_EQ(static_cast<unsigned char>(got[static_cast<std::size_t>(b)]), want) << b;
  }
  for (std::size_t n : {0u, 1u, 63u, 64u, 65u, 129u}) {
    std::string text(n, 'q');
    CapitalsInPlace(text.data(), text.size());
    EXPECT_EQ(text, std::string(n, 'Q')) << n;
  }
}

TEST(CapitalsTest, EndingsAndEqualityIgnoreCaseOfAToZOnly) {
  struct Case {
    const char* text;
    const char* other;
    bool ends, same;
  };
  const Case cases[] = {
      {"setup.bat", ".BAT", true, false},
      {"SETUP.BaT", "SETUP.BAT", true, true},
      {"keep", "KEEP", true, true},
      {"kee", "KEEP", false, false},
      {"", "", true, true},
      {"x", "", true, false},
      {"\x84"
       "bc",
       "\x8E"
       "BC",
       false, false},  // a and A umlaut stay what they are
      {"a.bat ", ".BAT", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EndsWithNoCase(c.text, c.other), c.ends);
    EXPECT_EQ(SameInCapitals(c.text, c.other), c.same);
  }
}

}  // namespace
}  // namespace talemo
