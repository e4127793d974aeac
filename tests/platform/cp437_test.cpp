// The code-page-437 glyph table both ways, and the UTF-8 reader.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace talemo {
namespace {

// Checks the two directions of the glyph table against each other, so an entry that is wrong in
// one direction shows as a round trip that does not close. The first test goes straight from code
// to Unicode and back, the second takes the way through UTF-8 text and its reader. Fixed pairs
// then pin single entries, since a round trip would also pass for two entries swapped in both
// directions. The last two tests cover refusal: characters without a code and bytes that are no
// UTF-8.
TEST(Cp437, EveryGlyphMapsBackToItsCode) {
  std::set<char32_t> glyphs;
  for (int c = 0; c < 256; ++c) {
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(c));
    uint8_t back = 0;
    ASSERT_TRUE(UnicodeToCp437(cp, &back)) << "code " << c;
    // Code 0 shows the blank of code 32; every other code is its own.
    EXPECT_EQ(back, c == 0 ? 32 : c) << "code " << c;
    if (c != 0) {
      EXPECT_TRUE(glyphs.insert(cp).second) << "code " << c << " shares its glyph";
    }
  }
}

TEST(Cp437, EveryGlyphSurvivesUtf8BothWays) {
  // Starts at 1 because code 0 would come back as 32.
  for (int c = 1; c < 256; ++c) {
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(c)));
    const Utf8Char read = NextUtf8(utf8);
    // The reader has to take the whole string: code 130 becomes the two bytes C3 A9, so a length
    // of 1 fails here.
    ASSERT_EQ(read.length, utf8.size()) << "code " << c;
    uint8_t back = 0;
    ASSERT_TRUE(UnicodeToCp437(read.cp, &back));
    EXPECT_EQ(back, c);
  }
}

TEST(Cp437, TheMarkersOfASourceAreTheirGlyphs) {
  struct Case {
    char32_t cp;
    int code;
  };
  for (const Case& k : {Case{0x25BA, 16}, Case{0x25C4, 17}, Case{0x00AB, 174}, Case{0x00BB, 175},
                        Case{0x2500, 196}, Case{0x00E9, 130}}) {
    uint8_t code = 0;
    ASSERT_TRUE(UnicodeToCp437(k.cp, &code));
    EXPECT_EQ(code, k.code);
  }
}

TEST(Cp437, CharactersWithoutAGlyphAreRefused) {
  uint8_t code = 7;
  for (char32_t cp : {char32_t{0x2026}, char32_t{0x00AE}, char32_t{0x20AC}, char32_t{0x1F600},
                      char32_t{0x0080}}) {
    EXPECT_FALSE(UnicodeToCp437(cp, &code)) << std::hex << static_cast<uint32_t>(cp);
  }
  EXPECT_EQ(code, 7) << "a refused character leaves the code as it was";
}

TEST(Utf8, ReadsEachLengthAndRefusesWhatIsNoUtf8) {
  struct Case {
    std::string bytes;
    char32_t cp;
    std::size_t length;  // 0: no UTF-8
  };
  const Case cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9x", 0xE9, 2},
      {"\xE2\x80\xA6", 0x2026, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\x80", 0, 0},              // a continuation byte alone
      {"\xC3", 0, 0},              // cut short at the end
      {"\xC3(", 0, 0},             // cut short by another character
      {"\xC0\xAF", 0, 0},          // over-long
      {"\xE0\x80\xAF", 0, 0},      // over-long
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xFF", 0, 0},
  };
  for (const Case& k : cases) {
    Utf8Char c = NextUtf8(k.bytes);
    EXPECT_EQ(c.length, k.length) << k.bytes;
    // A refused sequence is known by its length 0; the character value beside it is not checked.
    if (k.length != 0) {
      EXPECT_EQ(c.cp, k.cp) << k.bytes;
    }
  }
}

}  // namespace
}  // namespace talemo
