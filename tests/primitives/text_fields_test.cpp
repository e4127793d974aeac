// NextWord, StripSpaces, StrLen and MonthName.
#include "primitives/text_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talemo {
namespace {

// What one call must return, and the position it must leave for the next call.
struct WordStep {
  std::string field;
  int position_after;
};

struct NextWordCase {
  const char* name;
  std::string text;
  std::string delimiters;
  int start;
  std::vector<WordStep> steps;
};

void PrintTo(const NextWordCase& c, std::ostream* os) { *os << c.name; }

class NextWordTest : public ::testing::TestWithParam<NextWordCase> {};

TEST_P(NextWordTest, FieldsAndPositions) {
  const NextWordCase& c = GetParam();
  // The position is the only state between calls. NextWord takes it by reference and moves it on,
  // so each step depends on the ones before it.
  int position = c.start;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    EXPECT_EQ(NextWord(position, c.text, c.delimiters), c.steps[i].field) << "call " << i + 1;
    EXPECT_EQ(position, c.steps[i].position_after) << "call " << i + 1;
  }
}

// Positions count from 1. In "DB/X" the delimiter is byte 3, so the position moves to 4; after "X"
// it is 5, one past the end, and further calls return an empty field and stay there. Blanks in
// front belong to the field and cannot end it: " x y" split at blanks gives " x" and then "y". A
// start below 1 counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextWordTest,
    ::testing::Values(
        NextWordCase{"SlashFields", "DB/X", "/", 1, {{"DB", 4}, {"X", 5}, {"", 5}, {"", 5}}},
        NextWordCase{"LeadingBlanksKept", "  AB,CD", ",", 1, {{"  AB", 6}, {"CD", 8}}},
        NextWordCase{"EmptyFieldBetweenDelimiters", "A,,B", ",", 1, {{"A", 3}, {"", 4}, {"B", 5}}},
        NextWordCase{"BlankIsNeverADelimiterBeforeTheField", " x y", " ", 1, {{" x", 4}, {"y", 5}}},
        NextWordCase{"OnlyBlanksToTheEnd", "A, \t", ",", 1, {{"A", 3}, {" \t", 5}}},
        NextWordCase{
            "NulCountsAsBlank", std::string("\0Z;", 3), ";", 1, {{std::string("\0Z", 2), 4}}},
        NextWordCase{"EmptyDelimiterSetTakesTheRest", "a/b c", "", 1, {{"a/b c", 6}}},
        NextWordCase{"AnyByteOfTheSet", "k=v;w", "=;", 1, {{"k", 3}, {"v", 5}, {"w", 6}}},
        NextWordCase{"PositionBelowOneStartsAtTheStart", "ab/c", "/", -3, {{"ab", 4}}},
        NextWordCase{"PositionInsideAField", "abc/d", "/", 2, {{"bc", 5}}},
        NextWordCase{"PositionPastTheEndIsLeft", "ab", "/", 9, {{"", 9}}},
        NextWordCase{"EmptyText", "", "/", 1, {{"", 1}}},
        NextWordCase{"TrailingDelimiter", "ab/", "/", 1, {{"ab", 4}, {"", 4}}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct StripCase {
  std::string text;
  std::string expected;
};

// PrintToString adds quotes and escapes, without which blanks and tabs in a failing case could not
// be seen.
void PrintTo(const StripCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class StripSpacesTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripSpacesTest, DropsBlanksOutsideQuotes) {
  EXPECT_EQ(StripSpaces(GetParam().text), GetParam().expected);
}

// Each quote mark switches the removal of spaces off or on and is itself kept. An unclosed quote
// therefore protects the rest of the text, and the empty pair in the last case switches off and
// straight on again. Tabs are not removed even outside quotes.
INSTANTIATE_TEST_SUITE_P(Cases, StripSpacesTest,
                         ::testing::Values(StripCase{"A B \"C D\" E", "AB\"C D\"E"},
                                           StripCase{"a \"b c d", "a\"b c d"}, StripCase{"  ", ""},
                                           StripCase{"", ""}, StripCase{"x\ty", "x\ty"},
                                           StripCase{"\"\" a \"\" b", "\"\"a\"\"b"}));

TEST(StrLenTest, CountsBytes) {
  EXPECT_EQ(StrLen(""), 0);
  // The length is given explicitly so that the zero byte is part of the string; it is counted like
  // any other byte and does not end the text.
  EXPECT_EQ(StrLen(std::string("a\0b", 3)), 3);
}

struct MonthCase {
  int month;
  const char* expected;
};

void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.month; }

class MonthNameTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthNameTest, AbbreviationOfTheLow8Bits) {
  EXPECT_EQ(MonthName(GetParam().month), GetParam().expected) << GetParam().month;
}

// 0x103 has low byte 3 and gives "Mar". 256 becomes 0 and -1 becomes 255, both outside 1 to 12, so
// the name is empty.
INSTANTIATE_TEST_SUITE_P(Cases, MonthNameTest,
                         ::testing::Values(MonthCase{1, "Jan"}, MonthCase{2, "Feb"},
                                           MonthCase{6, "Jun"}, MonthCase{12, "Dec"},
                                           MonthCase{0, ""}, MonthCase{13, ""}, MonthCase{-1, ""},
                                           MonthCase{0x103, "Mar"}, MonthCase{256, ""}));

}  // namespace
}  // namespace talemo
