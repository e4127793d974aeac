// The full-text scan against the plain rule it must keep: a hit is the
// text in capitals inside one line, not in a line's filling when the text
// ends in a blank, the next hit looked for after the end of the last.
#include "database/full_text_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/capitals.h"

namespace talemo {
namespace {

// Lines filled with blanks to `width`, as the text file holds them.
std::string Filled(const std::vector<std::string>& lines, std::size_t width) {
  std::string out;
  for (const std::string& line : lines) out += line + std::string(width - line.size(), ' ');
  return out;
}

// The rule written out byte by byte.
std::vector<std::size_t> PlainHits(std::string_view lines, std::string_view text,
                                   std::size_t width) {
  std::vector<std::size_t> hits;
  for (std::size_t start = 0; start + text.size() <= lines.size();) {
    const std::size_t column = start % width;
    std::string_view line = lines.substr(start - column, width);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    const std::size_t limit = text.back() == ' ' ? line.size() : width;
    if (column + text.size() <= limit && Capitals(lines.substr(start, text.size())) == text) {
      hits.push_back(start);
      start += text.size();
    } else {
      ++start;
    }
  }
  return hits;
}

std::vector<std::size_t> ScanHits(const FullTextScan& scan, std::string_view lines) {
  std::vector<std::size_t> hits;
  for (std::size_t at = scan.Find(lines, 0); at != FullTextScan::kNoHit;
       at = scan.Find(lines, at + scan.size()))
    hits.push_back(at);
  return hits;
}

TEST(FullTextScanTest, HitsOfATableOfCases) {
  const std::string long_line(100, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::size_t width;
    std::string text;  // in capitals
    std::vector<std::size_t> want;
  };
  const std::vector<Case> cases = {
      {"either case", {"Harbour HARBOUR harbour hArBoUr"}, 40, "HARBOUR", {0, 8, 16, 24}},
      {"only a to z fold", {"\x84t\x8Et"}, 8, "\x8ET", {2}},
      {"a sign matches only itself", {"a@b a`b"}, 8, "A@B", {0}},
      {"the first and last column", {"word    word"}, 12, "WORD", {0, 8}},
      {"never across a line end", {"  abc", "def"}, 5, "ABCDEF", {}},
      {"the whole line", {"abcde", "abcde"}, 5, "ABCDE", {0, 5}},
      {"the last line, cut short", {"", "", "tail"}, 6, "TAIL", {12}},
      {"hits do not overlap", {"aaaaa"}, 6, "AA", {0, 2}},
      {"a blank at the end inside the text", {"one two"}, 10, "ONE ", {0}},
      {"a blank at the end in the filling", {"one", "two"}, 10, "ONE ", {}},
      {"a blank at the start in the filling", {"one", "two"}, 10, " TWO", {}},
      {"blanks only, in the filling", {"a", "b"}, 4, "  ", {}},
      {"longer than the line", {"abc"}, 3, "ABCD", {}},
      {"one byte", {"xyz", "zz"}, 3, "Z", {2, 3, 4}},
      {"digits and a rare letter",
       {"Entry 22263153", "entry 22263153!"},
       20,
       "ENTRY 22263153",
       {0, 20}},
      {"beyond the vector blocks", {long_line, long_line + "q"}, 101, "XQ", {200}},
  };
  for (const Case& c : cases) {
    const std::string lines = Filled(c.lines, c.width);
    FullTextScan typical(c.text, c.width);
    EXPECT_EQ(ScanHits(typical, lines), c.want) << c.what;
    EXPECT_EQ(PlainHits(lines, c.text, c.width), c.want) << c.what << " (the rule itself)";
    // The bytes the scan looks for first change with the counts; the hits
    // must not.
    FullTextScan counted(c.text, c.width);
    counted.CountBytes(lines);
    EXPECT_EQ(ScanHits(counted, lines), c.want) << c.what << " (counted)";
  }
}

TEST(FullTextScanTest, FindsFromTheOffsetGiven) {
  const std::string lines = Filled({"cat cat", "cat"}, 8);
  FullTextScan scan("CAT", 8);
  EXPECT_EQ(scan.Find(lines, 0), 0u);
  EXPECT_EQ(scan.Find(lines, 1), 4u);
  EXPECT_EQ(scan.Find(lines, 5), 8u);
  EXPECT_EQ(scan.Find(lines, 9), FullTextScan::kNoHit);
  EXPECT_EQ(scan.Find(lines, lines.size()), FullTextScan::kNoHit);
  EXPECT_EQ(scan.Find("", 0), FullTextScan::kNoHit);
}

// Random lines of a small alphabet put hits at every column, at the ends
// of the vector blocks and next to each other; the scan must agree with
// the rule everywhere.
TEST(FullTextScanTest, AgreesWithTheRuleOnRandomText) {
  std::mt19937 random(7);
  const std::string alphabet = "abAB ,x";
  for (int round = 0; round < 200; ++round) {
    const std::size_t width = 1 + random() % 70;
    std::vector<std::string> lines(1 + random() % 40);
    for (std::string& line : lines) {
      line.resize(random() % (width + 1));
      for (char& c : line) c = alphabet[random() % alphabet.size()];
    }
    const std::string text_lines = Filled(lines, width);
    std::string text(1 + random() % std::min<std::size_t>(width, 5), ' ');
    for (char& c : text) c = Capital(alphabet[random() % alphabet.size()]);
    FullTextScan scan(text, width);
    if (round % 2 == 1) scan.CountBytes(text_lines.substr(0, text_lines.size() / 3));
    EXPECT_EQ(ScanHits(scan, text_lines), PlainHits(text_lines, text, width))
        << "width " << width << ", text \"" << text << "\"";
  }
}

}  // namespace
}  // namespace talemo
