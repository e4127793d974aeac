// The look-alike table and NAME.CHR: characters that code page 437 lacks
// shown by one glyph each, and the side file that keeps them, read back
// only for the text it was made for.
#include "database/replaced_characters.h"

#include <gtest/gtest.h>

#include "database/records.h"
#include "database/source_charset.h"
#include "platform/cp437.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;

// Each row is also sent through DecodeSourceLine between two plain letters, so a row that gives
// more than one byte, or swallows its neighbour, shows in the decoded line.
TEST(LookAlikes, EveryRowIsACharacterWithoutAGlyphShownByAPlainOne) {
  // An empty table would let the loop below pass without checking a row.
  ASSERT_FALSE(LookAlikeTable().empty());
  for (const LookAlike& row : LookAlikeTable()) {
    SCOPED_TRACE(CodePointName(row.cp));
    // A row for a character with a glyph would change what it builds.
    uint8_t code = 0;
    EXPECT_FALSE(UnicodeToCp437(row.cp, &code));
    // A glyph that is no control code, no marker of the shipped set and no
    // "?", which stands for "no look-alike".
    EXPECT_GE(row.code, 0x20);
    EXPECT_NE(row.code, 0x7F);
    EXPECT_NE(row.code, '?');
    for (int marker : {16, 17, 174, 175, 196}) EXPECT_NE(row.code, marker);
    std::string utf8, out;
    AppendUtf8(utf8, row.cp);
    std::vector<UnmappedCharacter> unmapped;
    DecodeFault fault;
    ASSERT_TRUE(DecodeSourceLine("a" + utf8 + "b", &out, &unmapped, &fault));
    EXPECT_EQ(out, std::string("a") + static_cast<char>(row.code) + "b") << "one glyph each";
    ASSERT_EQ(unmapped.size(), 1u);
    EXPECT_EQ(unmapped[0].column, 2);
    EXPECT_EQ(unmapped[0].shown, row.code);
  }
}

TEST(LookAlikes, TheCharactersOfRenderedManualPages) {
  const struct {
    char32_t cp;
    char shown;
  } cases[] = {
      {0x2010, '-'},
      {0x2011, '-'},
      {0x2013, '-'},
      {0x2014, '-'},
      {0x2212, '-'},
      {0x2018, '\''},
      {0x2019, '\''},
      {0x201C, '"'},
      {0x201D, '"'},
      {0x00A9, 'c'},
      {0x2002, ' '},
      {0x2009, ' '},
      {0x2023, '\xF9'},
      // No look-alike: "?".
      {0x2026, '?'},
      {0x20AC, '?'},
      {0x00AE, '?'},
      {0x1F600, '?'},
  };
  for (const auto& c : cases) {
    std::string utf8, out;
    AppendUtf8(utf8, c.cp);
    std::vector<UnmappedCharacter> unmapped;
    DecodeFault fault;
    ASSERT_TRUE(DecodeSourceLine(utf8, &out, &unmapped, &fault));
    EXPECT_EQ(out, std::string(1, c.shown)) << CodePointName(c.cp);
    // A character shown as "?" is listed just like one with a look-alike; without the entry its
    // code point would be lost once the line holds only the "?".
    ASSERT_EQ(unmapped.size(), 1u) << CodePointName(c.cp);
    EXPECT_EQ(unmapped[0].cp, c.cp);
  }
  // The PC's own glyphs stay theirs: the bullet is code 7, the no-break
  // space code 255, as a code-page-437 source holds them.
  std::string out;
  DecodeFault fault;
  std::vector<UnmappedCharacter> unmapped;
  // The bytes are U+2022 and U+00A0 in UTF-8: five bytes in, two codes out, and nothing listed,
  // since nothing was replaced.
  ASSERT_TRUE(DecodeSourceLine("\xE2\x80\xA2\xC2\xA0", &out, &unmapped, &fault));
  EXPECT_EQ(out, "\x07\xFF");
  EXPECT_TRUE(unmapped.empty());
}

TEST(RestoredLines, TheCharactersComeBackAtTheirColumns) {
  // The fields are line, column, code point and the byte shown in its place. In the line below,
  // the hyphen is column 2, the quotation mark column 5 and the closing blank column 7, counted
  // from 1.
  const std::vector<ReplacedCharacter> replaced = {
      {1, 2, 0x2010, '-'}, {1, 5, 0x201C, '"'}, {1, 7, 0x2002, ' '}};
  std::string out;
  // Seven bytes go in and thirteen come out: three of them grow to three-byte UTF-8 sequences,
  // four stay as they are. Columns must therefore be counted in the line given, not in the output
  // as it grows.
  EncodeRestoredLine("a-b \"c ", replaced, &out);
  EXPECT_EQ(out,
            "a\xE2\x80\x90"
            "b \xE2\x80\x9C"
            "c\xE2\x80\x82");
  // Without any, the line is what EncodeSourceLine gives.
  std::string plain;
  EncodeSourceLine("a-\x10", &plain);
  EncodeRestoredLine("a-\x10", {}, &out);
  EXPECT_EQ(out, plain);
  // A column past the line is no place to put anything.
  EncodeRestoredLine("ab", std::vector<ReplacedCharacter>{{1, 9, 0x2010, '-'}}, &out);
  EXPECT_EQ(out, "ab");
}

class SideFileTest : public testing_support::WorkDirTest {
 protected:
  // Ordered by line, then column, as the reader demands, and all inside the text of 5 lines of 12
  // characters used below. The last has no look-alike and lies above U+FFFF, so it needs the third
  // byte of the stored code point.
  const std::vector<ReplacedCharacter> kCharacters = {
      {1, 3, 0x2014, '-'}, {1, 10, 0x2019, '\''}, {4, 1, 0x1F600, '?'}};
};

TEST_F(SideFileTest, WrittenAndReadBackWithItsLayout) {
  ASSERT_TRUE(WriteReplacedCharacters(pc.files(), "DB.CHR", 12, 5, kCharacters).ok());
  const std::string bytes = ScratchDirectory::Read("DB.CHR");
  ASSERT_EQ(bytes.size(), chr_layout::kHeaderSize + 3 * chr_layout::kRecordSize);
  EXPECT_EQ(bytes.substr(0, 4), "TCHR");
  EXPECT_EQ(GetInt16(bytes.data() + chr_layout::kVersionOffset), 1);
  EXPECT_EQ(GetInt16(bytes.data() + chr_layout::kTextWidthOffset), 12);
  EXPECT_EQ(GetInt32(bytes.data() + chr_layout::kTextLinesOffset), 5);
  EXPECT_EQ(GetInt32(bytes.data() + chr_layout::kCountOffset), 3);
  const char* last = bytes.data() + chr_layout::kHeaderSize + 2 * chr_layout::kRecordSize;
  EXPECT_EQ(GetInt32(last + chr_layout::kLineOffset), 4);
  EXPECT_EQ(GetInt16(last + chr_layout::kColumnOffset), 1);
  // The code point is stored in three bytes, low byte first: 0x1F600 gives 00 F6 01. The length 3
  // is needed because the first byte is 0 and would end a plain C string.
  EXPECT_EQ(std::string(last + chr_layout::kCodePointOffset, 3), std::string("\x00\xF6\x01", 3));
  EXPECT_EQ(last[chr_layout::kShownOffset], '?');

  ReplacedCharacters read;
  ASSERT_TRUE(read.Read(pc.files(), "DB.CHR", 12, 5).ok());
  EXPECT_EQ(read.all(), kCharacters);
  EXPECT_EQ(read.OfLine(1).size(), 2u);
  EXPECT_TRUE(read.OfLine(2).empty());
  ASSERT_EQ(read.OfLine(4).size(), 1u);
  EXPECT_EQ(read.OfLine(4)[0].cp, 0x1F600u);
  // Matches compares the shown bytes with one text line at the recorded columns: here "-" at 3 and
  // "'" at 10. The next call changes column 10 alone, and the problem names that place.
  EXPECT_TRUE(read.Matches(1, "ab-defghi'kl").ok());
  DbResult wrong = read.Matches(1, "ab-defghiXkl");
  EXPECT_EQ(wrong.problem, "line 1, column 10 does not hold the character it names there");
  EXPECT_FALSE(read.Matches(4, "").ok()) << "a column past the text given";
}

TEST_F(SideFileTest, AFileThatDoesNotFitItsTextIsRefused) {
  using Spoil = void (*)(std::string&);
  // The spoilers reckon with a header of 16 bytes and records of 10. Moving character 2 to column
  // 3 gives it the place of character 1, so a duplicate place counts as out of order. Setting the
  // top byte of its code point to 0x20 turns 0x2019 into 0x202019, past the Unicode limit of
  // 0x10FFFF.
  const struct {
    const char* what;
    Spoil spoil;
    // Width and lines are what the reader is told about the text, so the two cases of a different
    // text leave the bytes alone and change only these.
    int width;
    int64_t lines;
    const char* problem;
  } cases[] = {
      {"shorter than its header", [](std::string& b) { b.resize(10); }, 12, 5,
       "shorter than its header"},
      {"another kind of file", [](std::string& b) { b[0] = 'X'; }, 12, 5,
       "not a file of replaced characters"},
      {"cut in a record", [](std::string& b) { b.pop_back(); }, 12, 5,
       "its size is not that of the 3 characters its header gives"},
      {"a text of more lines", [](std::string&) {}, 12, 6,
       "it was made for a text of 5 lines of 12 characters, the text file has 6 of 12"},
      {"a text of another width", [](std::string&) {}, 13, 5,
       "it was made for a text of 5 lines of 12 characters"},
      {"a line past the text",
       [](std::string& b) { PutInt32(b.data() + 16 + 20 + chr_layout::kLineOffset, 6); }, 12, 5,
       "character 3 names line 6, past the text's 5"},
      {"a column past the line",
       [](std::string& b) { PutInt16(b.data() + 16 + 10 + chr_layout::kColumnOffset, 13); }, 12, 5,
       "character 2 names column 13 of line 1, past its 12"},
      {"out of order",
       [](std::string& b) { PutInt16(b.data() + 16 + 10 + chr_layout::kColumnOffset, 3); }, 12, 5,
       "character 2 is out of order"},
      {"no character", [](std::string& b) { b[16 + 10 + chr_layout::kCodePointOffset + 2] = 0x20; },
       12, 5, "character 2 is no character a source can hold"},
      {"more characters than places",
       [](std::string& b) {
         // A text of 5 lines of 12 has 60 places, so 61 is the first count too many. The file is
         // stretched to 626 bytes to agree with that count, or its size would be wrong as well.
         PutInt32(b.data() + chr_layout::kCountOffset, 61);
         b.resize(16 + 61 * 10, '\0');
       },
       12, 5, "it names 61 characters, more than the text has"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteReplacedCharacters(pc.files(), "DB.CHR", 12, 5, kCharacters).ok());
    std::string bytes = ScratchDirectory::Read("DB.CHR");
    c.spoil(bytes);
    ScratchDirectory::Write("DB.CHR", bytes);
    ReplacedCharacters read;
    DbResult r = read.Read(pc.files(), "DB.CHR", c.width, c.lines);
    EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
    // Nothing may be left from records before the bad one: with the line past the text, two good
    // ones come first.
    EXPECT_TRUE(read.empty());
  }
  ReplacedCharacters read;
  EXPECT_FALSE(read.Read(pc.files(), "NONE.CHR", 12, 5).ok());
}

}  // namespace
}  // namespace talemo
