// The rules of entries, text lines, anchors, links and windows: a table of
// small sources, each built by TAL_CRE and checked record by record.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/builder/builder_fixture.h"

namespace talemo {
namespace {

using testing_support::BuilderTest;

// Each row of kCases drives one run of the parameterized test: its window end goes into the
// configuration and its source into DB.UPD, then one Build() runs. The index, the text file and
// the key file are read back and held against the row. Entry and Key give the expected index and
// key records in plain form, and the sum of the entries' line counts, times the width, also fixes
// the size of the text file.
struct Entry {
  std::string title;
  // Counted from 1 over the whole text file, where a marker line that separates entries takes no
  // number. In "A", "@#$", "@#$", "b" the second entry starts at 2, on the second marker, which is
  // its title.
  int32_t first;
  // Includes the title line. It is 0 when the source opens with a marker, and the next entry then
  // has the same first line, 1.
  int16_t count;
};
struct Key {
  std::string text;  // before forming
  int32_t line_after_anchor;
  // Runs through the window-end line itself: "x" and "END" after the anchor give 2. When the
  // source ends first, it is one more than the lines left, at most 21, so 20 lines and 21 lines
  // both give 21.
  int16_t window_lines;
};
struct Case {
  const char* what;
  const char* window_end;  // WDW_END, nullptr = not set
  std::string source;
  // The longest source line, marker lines included: "  @#$ first" makes it 11 although the text
  // lines kept are only "Two" and "x".
  int width;
  std::vector<Entry> entries;
  std::vector<Key> keys;          // in key order; empty = no key file
  std::vector<std::string> text;  // the text lines without filling; empty = not checked
};

// gtest would print the case as its raw bytes, pointers included.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

std::string Lines(int n, const std::string& line) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line + "\r\n";
  return s;
}

// A table of cases reads best with several fields a line.
// clang-format off
const Case kCases[] = {
    {"no marker line: one entry", "END", "Alpha\r\nb\r\nc", 5, {{"Alpha", 1, 3}}, {},
     {"Alpha", "b", "c"}},
    {"a marker first: an empty first entry titled by it", "END", "  @#$ first\r\nTwo\r\nx", 11,
     {{"@#$ first", 1, 0}, {"Two", 1, 2}}, {}, {"Two", "x"}},
    {"two markers in a row: the second is a title", "END", "A\r\n@#$\r\n@#$\r\nb", 3,
     {{"A", 1, 1}, {"@#$", 2, 2}}, {}, {"A", "@#$", "b"}},
    {"an empty line after the last marker", "END", "A\r\n@#$\r\n\r\n", 3,
     {{"A", 1, 1}, {"", 2, 1}}, {}, {"A", ""}},
    {"a final marker is read as if absent", "END", "A\r\n[k] {k}\r\n@#$\r\n", 7,
     {{"A", 1, 2}}, {{"k", 3, 1}}, {"A", "[k] {k}"}},
    {"the same source without the final marker", "END", "A\r\n[k] {k}", 7, {{"A", 1, 2}},
     {{"k", 3, 1}}, {}},
    {"title without leading spaces, cut at 78", "END",
     "   " + std::string(90, 't') + "\r\nx", 93, {{std::string(78, 't'), 1, 2}}, {},
     {"   " + std::string(90, 't'), "x"}},
    {"LF alone ends a line, a lone CR is data", "END", "A\nb\rc\r\nd", 3, {{"A", 1, 3}}, {},
     {"A", "b\rc", "d"}},
    {"window ends at a window-end line", "END", "T\r\n[a] {a}\r\nx\r\n  END\r\ny", 7,
     {{"T", 1, 5}}, {{"a", 3, 2}}, {}},
    {"an anchor on a window-end line: 0 lines", "[", "T\r\n[a] {a}\r\nx", 7, {{"T", 1, 3}},
     {{"a", 3, 0}}, {}},
    {"no WDW_END: every window closes on its own line", nullptr, "T\r\n[a] {a}\r\nx\r\nEND", 7,
     {{"T", 1, 4}}, {{"a", 3, 0}}, {}},
    {"an anchor on the last line of an entry, windows end at markers", "@#$",
     "T\r\n[a] {a}\r\n@#$\r\nU\r\nv", 7, {{"T", 1, 2}, {"U", 3, 2}}, {{"a", 3, 1}}, {}},
    {"windows run on past markers otherwise", "END", "T\r\n[a]{a}\r\n@#$\r\nU\r\nEND\r\nz", 6,
     {{"T", 1, 2}, {"U", 3, 3}}, {{"a", 3, 2}}, {}},
    {"a second anchor drops the open window", "END", "T\r\n[a]{x}\r\n[b]\r\nEND\r\nz", 6,
     {{"T", 1, 5}}, {{"b", 4, 1}}, {}},
    {"every search starts at column 1", "END", "T\r\nxxxx[a]\r\n[b]{l}\r\nEND\r\nz", 7,
     {{"T", 1, 5}}, {{"b", 4, 1}}, {}},
    {"one anchor, no window-end after it: its key is kept", "END", "T\r\n[a] {a}\r\nx", 7,
     {{"T", 1, 3}}, {{"a", 3, 2}}, {}},
    {"source end: 21 lines are all the window", "END", "T\r\n[a]{a}\r\n" + Lines(20, "x"),
     6, {{"T", 1, 22}}, {{"a", 3, 21}}, {}},
    {"source end: 22 lines give 21", "END", "T\r\n[a]{a}\r\n" + Lines(21, "x"), 6,
     {{"T", 1, 23}}, {{"a", 3, 21}}, {}},
    {"source end: the last line counts though it is a window end", "END",
     "T\r\n[a]{a}\r\nEND", 6, {{"T", 1, 3}}, {{"a", 3, 2}}, {}},
    {"anchors without links: no key file", "END", "T\r\n[a]\r\nEND", 3, {{"T", 1, 3}}, {}, {}},
    {"links without anchors: no key file", "END", "T\r\n{a}\r\nEND", 3, {{"T", 1, 3}}, {}, {}},
    {"keys sorted by KeyText, spaces kept in quotes", "END",
     "T\r\n[c c]{x}\r\nEND\r\n[say \"a b\"]\r\nEND\r\n[b]\r\nEND\r\nz", 11, {{"T", 1, 8}},
     {{"b", 7, 1}, {"cc", 3, 1}, {"say \"a b\"", 5, 1}}, {}},
    {"equal keys stay in source order", "END", "T\r\n[k]{k}\r\nEND\r\n[ K ]\r\nEND\r\nz", 6,
     {{"T", 1, 6}}, {{"k", 3, 1}, {"k", 5, 1}}, {}},
    {"all lines empty: W is 0 and no text is written", "END", "\r\n\r\n", 0, {{"", 1, 2}}, {}, {}},
};
// clang-format on

class SourceRulesTest : public BuilderTest, public ::testing::WithParamInterface<Case> {};

// The ASSERT checks stop a row where later checks would index records that are not there; the
// EXPECT checks let its other differences show together.
TEST_P(SourceRulesTest, BuildsTheExpectedRecords) {
  const Case& c = GetParam();
  WriteConfig(c.window_end);
  WriteHostFile("DB.UPD", c.source);
  ASSERT_EQ(Build(), 0) << AllReports();

  testing_support::StoredIndex index = ReadIndex();
  ASSERT_TRUE(index.ok()) << index.problem;
  EXPECT_EQ(index.trailer.TextWidth, FormatTextWidth(c.width));
  EXPECT_EQ(TrimFill(index.trailer.Description), "Test");
  ASSERT_EQ(index.entries.size(), c.entries.size());
  int64_t lines = 0;
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    EXPECT_EQ(index.entries[i].Title, c.entries[i].title) << "entry " << i + 1;
    EXPECT_EQ(index.entries[i].FirstLine, c.entries[i].first) << "entry " << i + 1;
    EXPECT_EQ(index.entries[i].LineCount, c.entries[i].count) << "entry " << i + 1;
    EXPECT_EQ(index.entries[i].Bookmark, 1);
    EXPECT_EQ(index.entries[i].Reserved, 0);
    lines += c.entries[i].count;
  }
  std::string text = ReadHostFile("DB.DB");
  // Lines are stored at a fixed width with nothing between them: two lines at width 11 make 22
  // bytes, and width 0 makes an empty file.
  EXPECT_EQ(static_cast<int64_t>(text.size()), lines * c.width);
  if (!c.text.empty()) {
    std::string expected;
    for (const std::string& line : c.text) expected += EncodeTextLine(line, c.width);
    EXPECT_EQ(text, expected);
  }

  if (c.keys.empty()) {
    // Without keys the file must be absent, not merely empty.
    EXPECT_FALSE(HostFileExists("DB.KEY"));
  } else {
    std::vector<KeyRecord> keys = ReadKeys();
    ASSERT_EQ(keys.size(), c.keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Records are compared by position, so order is tested too. Two equal keys "k" that changed
      // places would pass here but fail on the line number, 3 against 5.
      EXPECT_EQ(keys[i].KeyText, FormKeyText(c.keys[i].text)) << "key " << i + 1;
      EXPECT_EQ(keys[i].LineAfterAnchor, c.keys[i].line_after_anchor) << "key " << i + 1;
      EXPECT_EQ(keys[i].WindowLines, c.keys[i].window_lines) << "key " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceRulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& case_info) {
                           // The index keeps names unique even if two labels become the same once
                           // their punctuation is replaced.
                           std::string name = std::to_string(case_info.index) + "_";
                           // gtest takes only letters, digits and underscores in a test name, so
                           // "no marker line: one entry" becomes "0_no_marker_line__one_entry".
                           for (const char* p = case_info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
}  // namespace talemo
