// The list test fixture: start-up files, databases, the run, screen reads.
#include "tests/viewer_list/list_fixture.h"

#include <cstdio>

#include "tests/common/screen_mode.h"
#include "tests/common/test_database.h"
#include "viewer/viewer.h"

namespace talemo::testing_list {

// Prepares the files a viewer run reads, runs the viewer, and turns its screen back into strings.
// The constructor writes default message and parameter files, so a test has to add a database and
// queue its script before it calls Run. A test that wants other messages or settings calls the
// writers again before Run. Rows and columns count from 1 here and are shifted by one when video
// memory is read.
std::string Trim(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string EntryTitle(int n) {
  char title[32];
  std::snprintf(title, sizeof title, "Entry %03d", n);
  return title;
}

// Padded to 20 strings so that it compares equal to ListRows: ListOf(1, 12) gives 12 titles and 8
// empty strings. A range of more than 20 entries is cut.
std::vector<std::string> ListOf(int first, int last) {
  std::vector<std::string> rows;
  for (int e = first; e <= last && rows.size() < 20; ++e) rows.push_back(EntryTitle(e));
  rows.resize(20);
  return rows;
}

ListTest::ListTest() {
  WriteMessages();
  WriteParams();
}

void ListTest::WriteMessages(const std::string& message3, const std::string& message29) {
  // Index 0 stays unused so that an index equals its message number. Messages not set here, such
  // as 27, are still written as empty lines, which keeps the later ones in place.
  std::vector<std::string> m(31);
  for (std::size_t n = 1; n <= 6; ++n) m[n] = "list help " + std::to_string(n);
  m[3] = message3;
  for (std::size_t n = 7; n <= 15; ++n) m[n] = "doc help " + std::to_string(n);
  m[16] = kHelpBottom;
  m[17] = kDocBar;
  m[18] = kListBar;
  m[19] = "of";
  m[20] = "lines";
  m[21] = "Search for";
  m[22] = "Auto";
  m[23] = "File name";
  m[24] = "Level";
  m[25] = "Link: ";
  m[26] = "Free memory:";
  m[29] = message29;
  std::string text;
  for (int n = 1; n <= 30; ++n) text += m[static_cast<std::size_t>(n)] + "\r\n";
  testing_support::ScratchDirectory::Write("TAL_OVL.MSG", text);
}

void ListTest::WriteParams(const std::string& prefix, const std::vector<std::string>& settings) {
  using namespace colour;
  // Mixed separators, as different starters write them.
  std::string text =
      "2, " + std::to_string(kListBorder) + " " + std::to_string(kDocBorder) + ",5,30719,30464\r\n";
  const int numbers[] = {kList,  kEntry,        kCurrent,  kBarText,    kArrow,
                         kFrame, kText,         kDialog,   kScrollFill, kTitleMark,
                         kLink,  kSelectedLink, kPosition, kGlyph,      kInfo,
                         kBar,   kNote,         kDoc,      174,         175};
  // The bound of 20 must match the array's length; the last number ends the line instead of taking
  // a comma.
  for (int i = 0; i < 20; ++i) text += std::to_string(numbers[i]) + (i == 19 ? "\r\n" : ",");
  text += "Info one\r\nInfo two\r\n\r\n";
  for (const std::string& line : testing_support::WithScreenSetting(settings)) {
    text += line + "\r\n";
  }
  testing_support::ScratchDirectory::Write(prefix + "TALEMO.TMP", text);
}

void ListTest::WriteDatabase(const std::vector<std::string>& titles,
                             const std::vector<std::vector<std::string>>& docs,
                             const std::string& stem, const std::string& text_width) {
  testing_support::TestDatabase db;
  // `docs` may be shorter than `titles`, even empty: the remaining entries get a document without
  // body lines.
  for (std::size_t k = 0; k < titles.size(); ++k)
    db.AddTitled(titles[k], k < docs.size() ? docs[k] : std::vector<std::string>{});
  db.Width(78).Description("test").TextWidthField(text_width);
  // A failed ASSERT leaves only this function, so the calling test still goes on.
  ASSERT_EQ(db.Write(pc.files(), stem, testing_support::TextFileName::kStem).problem, "");
}

void ListTest::WriteNumbered(int count, int lines) {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  for (int e = 1; e <= count; ++e) {
    titles.push_back(EntryTitle(e));
    std::vector<std::string> doc;
    for (int k = 2; k <= lines; ++k)
      doc.push_back("Text of " + EntryTitle(e) + " line " + std::to_string(k));
    docs.push_back(doc);
  }
  WriteDatabase(titles, docs);
}

std::optional<int> ListTest::Run(const std::string& tail) {
  std::vector<std::string> args;
  if (!tail.empty()) args.push_back(tail);
  return pc.Run([&](Platform& p) { return TalOvlMain(p, args); });
}

std::string ListTest::Cells(int row, int first_column, int last_column) const {
  std::string out;
  for (int c = first_column; c <= last_column; ++c) {
    out.push_back(static_cast<char>(pc.video().Char(row - 1, c - 1)));
  }
  return out;
}

std::vector<std::string> ListTest::ListRows() const {
  std::vector<std::string> rows;
  for (int r = 2; r <= 21; ++r) rows.push_back(Trim(Cells(r, 2, 79)));
  return rows;
}

int ListTest::HighlightedRow() const {
  int found = 0;
  for (int r = 2; r <= 21; ++r) {
    // Row 2 holds the first title shown, so entry 5 of an unscrolled list is found on row 6.
    if (Attr(r, 79) == colour::kCurrent) {
      if (found != 0) return -1;  // two highlights are a fault of their own
      found = r;
    }
  }
  return found;
}

}  // namespace talemo::testing_list
