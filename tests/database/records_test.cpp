// The records' bytes against their layout, the TextWidth reading rule, the
// KeyText rule, the key order and the search that relies on it.
#include "database/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/key_search.h"

namespace talemo {
namespace {

// Takes the length from the array, so zero bytes inside a record are kept.
std::string Bytes(const auto& array) { return std::string(array.data(), array.size()); }

TEST(IndexRecordTest, EncodesFieldsAtTheirOffsetsLittleEndian) {
  // Each byte of the first number differs, so a wrong byte order can't go unseen; -2 is 0xFFFE in
  // 16 bits and is stored as FE FF.
  IndexRecord r{"Title", 0x01020304, -2, 7, 0};
  std::string b = Bytes(EncodeIndexRecord(r));
  ASSERT_EQ(b.size(), 88u);
  EXPECT_EQ(b.substr(0, 78), "Title" + std::string(73, ' '));
  // The explicit lengths in these checks matter where a literal holds zero bytes: without one, the
  // string would stop at the first zero.
  EXPECT_EQ(b.substr(78, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(b.substr(82, 2), std::string("\xFE\xFF", 2));
  EXPECT_EQ(b.substr(84, 2), std::string("\x07\x00", 2));
  EXPECT_EQ(b.substr(86, 2), std::string("\x00\x00", 2));
  IndexRecord back = DecodeIndexRecord(EncodeIndexRecord(r));
  // Decoding returns the title with its filling, so it is trimmed before it is compared.
  EXPECT_EQ(TrimFill(back.Title), "Title");
  EXPECT_EQ(back.FirstLine, 0x01020304);
  EXPECT_EQ(back.LineCount, -2);
  EXPECT_EQ(back.Bookmark, 7);
}

TEST(IndexRecordTest, CutsALongTitleAt78) {
  IndexRecord r;
  r.Title = std::string(100, 'x');
  // The two bytes after the title are the low bytes of the default FirstLine, 1; a title running
  // over would put x there. The zero is added as a char because inside the literal it would end
  // the string.
  EXPECT_EQ(Bytes(EncodeIndexRecord(r)).substr(0, 80), std::string(78, 'x') + "\x01" + '\0');
}

TEST(TrailerRecordTest, EncodesFillerWidthAndDescription) {
  std::string b = Bytes(EncodeTrailerRecord(MakeTrailer(5, "My base")));
  // Filler, width and description take 43 + 3 + 32 = 78 bytes, as much as an entry's title, so the
  // numbers after them sit at the same offsets as in an entry.
  EXPECT_EQ(b.substr(0, 43), std::string(43, '\x7F'));
  EXPECT_EQ(b.substr(43, 3), "  5");
  EXPECT_EQ(b.substr(46, 32), "My base" + std::string(25, ' '));
  EXPECT_EQ(b.substr(78), std::string("\x01\0\0\0\x01\0\x01\0\0\0", 10));
  EXPECT_EQ(Bytes(EncodeTrailerRecord(MakeTrailer(100, ""))).substr(43, 35),
            "100" + std::string(32, ' '));
  TrailerRecord back = DecodeTrailerRecord(EncodeTrailerRecord(MakeTrailer(78, "d")));
  EXPECT_EQ(back.TextWidth, " 78");
  EXPECT_EQ(TrimFill(back.Description), "d");
}

TEST(TrailerRecordTest, ReadsTextWidthOrRefusesIt) {
  // Blanks before or after the digits are ignored, but not between them, and a sign is refused. A
  // width of zero is accepted and read as 78.
  struct Case {
    std::string text;
    bool ok;
    int width;
  } cases[] = {
      {"  5", true, 5},  {" 78", true, 78}, {"999", true, 999}, {"  0", true, 78},
      {"000", true, 78}, {"5  ", true, 5},  {" 5 ", true, 5},   {"   ", false, 0},
      {" -5", false, 0}, {"1 2", false, 0}, {"x12", false, 0},  {"\x7F\x7F\x7F", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    // Refused text must leave the caller's width alone, so -1 has to survive.
    int width = -1;
    EXPECT_EQ(ParseTextWidth(c.text, &width), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(width, c.ok ? c.width : -1) << '"' << c.text << '"';
  }
}

TEST(KeyRecordTest, EncodesFieldsAtTheirOffsets) {
  KeyRecord k{FormKeyText("abc"), 0x7FFFFFFF, 0x1234};
  std::string b = Bytes(EncodeKeyRecord(k));
  ASSERT_EQ(b.size(), 46u);
  EXPECT_EQ(b.substr(0, 40), "ABC" + std::string(37, ' '));
  EXPECT_EQ(b.substr(40, 4), std::string("\xFF\xFF\xFF\x7F", 4));
  EXPECT_EQ(b.substr(44, 2), std::string("\x34\x12", 2));
  // Whole records can be compared because FormKeyText has already filled the key to 40 characters,
  // just as decoding returns it.
  EXPECT_EQ(DecodeKeyRecord(EncodeKeyRecord(k)), k);
}

TEST(KeyTextTest, FormsTheKeyTextOfAnAnchor) {
  // Blanks are dropped outside quotes and kept inside, and the quotes themselves stay. A quote
  // that is never closed keeps the blanks up to the end.
  struct Case {
    std::string anchor, key;
  } cases[] = {
      {"Main menu", "MAINMENU"},
      {" a b ", "AB"},
      {"say \"a b\" now", "SAY\"A B\"NOW"},
      {"\"open quote stays", "\"OPEN QUOTE STAYS"},
      {"\x84rger ok", "\x84RGEROK"},  // only a to z change case
      {"", ""},
      {std::string(45, 'q'), std::string(40, 'Q')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormKeyText(c.anchor), c.key + std::string(40 - c.key.size(), ' ')) << c.anchor;
  // The sought text is not cut to 40 like a key; if it were, it would match a key that equals only
  // its first 40 characters.
  EXPECT_EQ(FormLookupText(std::string(45, 'q')), std::string(45, 'Q'));
}

TEST(KeyTextTest, OrdersAsUnsignedBytesOfTheFilledText) {
  EXPECT_LT(CompareKeyText("A", "B"), 0);
  // The shorter text counts as filled, so its third byte is a blank, which sorts before C.
  EXPECT_LT(CompareKeyText("AB", "ABC"), 0);
  EXPECT_LT(CompareKeyText("Z", "\x80"), 0);   // unsigned: 128 sorts after Z
  EXPECT_LT(CompareKeyText("A\x01", "A"), 0);  // below the filling space
  EXPECT_EQ(CompareKeyText("AB", "AB" + std::string(38, ' ')), 0);
  // Only the key text decides: a comes first despite its 9 against 1, and with equal texts neither
  // key is less.
  EXPECT_TRUE(KeyLess({FormKeyText("a"), 9, 0}, {FormKeyText("b"), 1, 0}));
  EXPECT_FALSE(KeyLess({FormKeyText("b"), 9, 0}, {FormKeyText("b"), 1, 0}));
}

// A key may go on with a PC glyph below the blank (\x15 is the section
// sign): the file sorts it before the text it starts with, so the search
// must take it as smaller too, or the halving passes it by.
TEST(KeySearchTest, OrdersAsTheKeyFileIsSortedAndFindsEveryKey) {
  // "A\x15" and "B" are joined at run time because a hex escape would take the B as another digit.
  std::vector<std::string> keys = {"A", "A\x01", std::string("A\x15") + "B", "AB", "B", "B\x1F",
                                   "C", "CD"};
  // Sorted as filled keys, A with \x01 and A with \x15 and B come before plain A, and B with \x1F
  // before plain B.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return CompareKeyText(FormKeyText(a), FormKeyText(b)) < 0;
  });
  // The two comparisons need to agree in sign only, not in size, so their results are reduced to
  // -1, 0 or 1.
  const auto sign = [](int n) { return (n > 0) - (n < 0); };
  for (const std::string& a : keys) {
    for (const std::string& b : keys)
      EXPECT_EQ(sign(CompareLookupText(a, b)), sign(CompareKeyText(FormKeyText(a), FormKeyText(b))))
          << a << " / " << b;
  }
  // The first count keys of a sorted list are sorted too; each length makes the halving take other
  // steps, and every key must be found in all of them.
  for (std::size_t count = 1; count <= keys.size(); ++count) {
    for (std::size_t i = 0; i < count; ++i) {
      // The search numbers records from 1, hence k - 1 here and i + 1 below. The result compares
      // the sought text with the record, in that order; swapped, the search would turn the wrong
      // way.
      const int found = SearchKeyRecords(static_cast<int>(count), [&](int k, int* result) {
        *result = CompareLookupText(keys[i], keys[static_cast<std::size_t>(k - 1)]);
        return true;
      });
      EXPECT_EQ(found, static_cast<int>(i) + 1) << keys[i] << " among " << count;
    }
  }
  // A sought text longer than a key can be is no key.
  EXPECT_GT(CompareLookupText(std::string(41, 'Q'), std::string(40, 'Q')), 0);
}

// The result has exactly the width asked for, even 0, which lets a line's place in the text file
// be worked out from its number.
TEST(TextLineTest, FillsOrCutsToTheWidth) {
  EXPECT_EQ(EncodeTextLine("ab", 5), "ab   ");
  EXPECT_EQ(EncodeTextLine("abcdef", 3), "abc");
  EXPECT_EQ(EncodeTextLine("ab", 0), "");
}

}  // namespace
}  // namespace talemo
