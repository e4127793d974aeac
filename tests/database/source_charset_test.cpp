// Source lines in UTF-8: decoded into code page 437 (glyphs, tabs, what has
// no glyph, what is no UTF-8) and encoded back.
#include "database/source_charset.h"

#include <gtest/gtest.h>

namespace talemo {
namespace {

// The round trip can hold only if each of the 256 codes has a UTF-8 form of its own. Control codes
// have to be written as their glyphs, since a raw tab would come back as spaces.
TEST(SourceCharset, EveryCodeComesBackThroughUtf8) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  std::string utf8, back;
  EncodeSourceLine(all, &utf8);
  DecodeFault fault;
  std::vector<UnmappedCharacter> unmapped;
  ASSERT_TRUE(DecodeSourceLine(utf8, &back, &unmapped, &fault)) << fault.bytes;
  // Code 9 is written as its glyph, so it is no tab when read back.
  EXPECT_EQ(back, all);
  EXPECT_TRUE(unmapped.empty());
  // The line end characters are written as glyphs, never as line ends.
  EXPECT_EQ(utf8.find('\n'), std::string::npos);
  EXPECT_EQ(utf8.find('\r'), std::string::npos);
}

TEST(SourceCharset, DecodesGlyphsTabsAndWhatHasNoGlyph) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string cp437;
    std::vector<int64_t> unmapped_columns;
  };
  // Columns count decoded characters from 1, not bytes. In the tab case x lands in column 9, 7
  // spaces lead to column 16, and after yz 6 more lead to 24. In the last case the unmapped
  // characters take 3 and 2 bytes but stand in columns 2 and 4. Literals are split where a letter
  // such as a or b would be read as part of the hex escape before it.
  const Case cases[] = {
      {"ASCII stays", "plain text", "plain text", {}},
      {"glyphs of the markers",
       "\xE2\x96\xBA"
       "a\xE2\x97\x84 \xC2\xAB"
       "b\xC2\xBB \xE2\x94\x80",
       "\x10"
       "a\x11 \xAE"
       "b\xAF \xC4",
       {}},
      {"tabs stop every 8 columns",
       "\tx\tyz\t",
       std::string(8, ' ') + "x" + std::string(7, ' ') + "yz" + std::string(6, ' '),
       {}},
      {"a tab after a wide character counts it as one column",
       "\xC3\xA9\tx",
       "\x82" + std::string(7, ' ') + "x",
       {}},
      {"control characters stand for themselves",
       std::string("a\x01\x1F\x7F", 4),
       std::string("a\x01\x1F\x7F", 4),
       {}},
      {"no glyph: ? and its column",
       "a\xE2\x80\xA6"
       "b\xC2\xAE",
       "a?b?",
       {2, 4}},
  };
  for (const Case& c : cases) {
    std::string out;
    std::vector<UnmappedCharacter> unmapped;
    DecodeFault fault;
    ASSERT_TRUE(DecodeSourceLine(c.utf8, &out, &unmapped, &fault)) << c.what;
    EXPECT_EQ(out, c.cp437) << c.what;
    // An ASSERT, because the loop below indexes the expected columns by the size of the actual
    // list.
    ASSERT_EQ(unmapped.size(), c.unmapped_columns.size()) << c.what;
    for (std::size_t i = 0; i < unmapped.size(); ++i)
      EXPECT_EQ(unmapped[i].column, c.unmapped_columns[i]) << c.what;
  }
  std::string out;
  std::vector<UnmappedCharacter> unmapped;
  DecodeFault fault;
  ASSERT_TRUE(DecodeSourceLine("\xE2\x80\xA6", &out, &unmapped, &fault));
  // The three bytes carry the bits 2, 00 and 26 (hex), joined to 0x2026.
  EXPECT_EQ(CodePointName(unmapped.at(0).cp), "U+2026");
}

TEST(SourceCharset, NamesTheColumnAndBytesOfWhatIsNoUtf8) {
  struct Case {
    std::string utf8;
    int64_t column;
    std::string bytes;
  };
  // The column is where the bad character would stand after decoding: a tab before it takes 8
  // columns, hence 9, and a two-byte letter only one, hence 2. The bytes named are those of the
  // broken sequence: C3 without the parenthesis that cannot continue it, a sequence cut off by the
  // line end in full, and a run of stray continuation bytes together.
  const Case cases[] = {
      {"ab\xFF", 3, "FF"},
      {"\t\xC3(", 9, "C3"},
      {"\xC3\xA9\xE2\x94", 2, "E2 94"},
      {"x\x80\x80y", 2, "80 80"},
  };
  for (const Case& c : cases) {
    std::string out;
    DecodeFault fault;
    // A caller with no interest in unmapped characters may pass a null list here.
    EXPECT_FALSE(DecodeSourceLine(c.utf8, &out, nullptr, &fault)) << c.bytes;
    EXPECT_EQ(fault.column, c.column) << c.bytes;
    EXPECT_EQ(fault.bytes, c.bytes);
  }
}

// Two answers are needed: the result tells whether the line holds multi-byte UTF-8, `valid`
// whether its bytes are UTF-8 at all. Plain ASCII gives false and true, as it reads the same both
// ways; only false with `valid` false speaks for code page 437.
TEST(SourceCharset, TellsAUtf8LineFromACodePage437One) {
  bool valid = true;
  EXPECT_FALSE(LooksLikeUtf8("plain", &valid));
  EXPECT_TRUE(valid);
  EXPECT_TRUE(LooksLikeUtf8("caf\xC3\xA9", &valid));
  EXPECT_TRUE(valid);
  // 0x82 is a continuation byte with no lead byte before it, so it cannot be UTF-8.
  EXPECT_FALSE(LooksLikeUtf8("caf\x82", &valid));
  EXPECT_FALSE(valid);
}

}  // namespace
}  // namespace talemo
