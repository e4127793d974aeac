// The viewer test fixture: database files, start-up files, the run.
#include "viewer_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/common/screen_mode.h"
#include "viewer/viewer.h"

namespace talemo::testing_viewer {
namespace {

// Writes the files a viewer run reads, runs the viewer on a headless PC and reads its screen back.
// SetUp puts the messages and a default start-up file into the current directory; a test then
// writes its database, may replace the start-up file, queues keys and checks, and runs. The checks
// run inside that run, so Cells reads the PC that screen_ points to at that moment, and the other
// screen readers go through Cells. Files are written in binary and from scratch, which keeps CR LF
// as given and lets a later call replace an earlier file.
void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Message texts the checks can rely on; numbers as the viewer uses them.
// clang-format off
const char* const kMessages[] = {
    "list help 1", "list help 2", "list help 3", "list help 4", "list help 5", "list help 6",
    "doc help 7", "doc help 8", "doc help 9", "doc help 10", "doc help 11", "doc help 12",
    "doc help 13", "doc help 14", "doc help 15", "press a key",
    " Enter    Home End    Up Dn PgUp  PgDn  F1  F2    -/+   Alt-H Help Esc Close",
    " Enter   Home End    list bar", "of", "lines", "Search for", "Auto", "File name", "Level",
    "Link: ", "Free memory:", "Cannot write the file", "is missing"};
// clang-format on

}  // namespace

// The length 2 is needed: built from the bare literal, the view would end before the NUL. Leading
// blanks stay, and a text of nothing but fill becomes empty.
std::string Trim(const std::string& text) {
  // Windows are filled with character 0, which shows as a blank.
  const auto end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

Entry NumberedEntry(const std::string& title, int count) {
  Entry entry{title, {}};
  for (int k = 2; k <= count; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "Line %02d of %s", k, title.c_str());
    entry.lines.emplace_back(line);
  }
  return entry;
}

void ViewerTest::SetUp() {
  std::string messages;
  for (const char* m : kMessages) messages += std::string(m) + "\r\n";
  WriteBytes("TAL_OVL.MSG", messages);
  WriteParams();
}

void ViewerTest::WriteParams(int auto_scroll_seconds, const std::vector<std::string>& settings) {
  std::ostringstream p;
  p << auto_scroll_seconds << "," << colour::kListBorder << "," << colour::kDocBorder
    << ",5,30719,30464\r\n";
  const int numbers[] = {colour::kList,
                         0x17,
                         0x4E,
                         colour::kBarText,
                         colour::kArrow,
                         colour::kFrame,
                         colour::kText,
                         colour::kDialog,
                         0x17,
                         0x5E,
                         colour::kLink,
                         colour::kSelectedLink,
                         colour::kPosition,
                         colour::kGlyph,
                         0x1B,
                         0x70,
                         0x1C,
                         colour::kDoc,
                         174,
                         175};
  // The bound 20 is the length of numbers and must change with it; the last number takes the line
  // end in place of a comma.
  for (int i = 0; i < 20; ++i) p << numbers[i] << (i == 19 ? "\r\n" : ",");
  // The third text is empty, but its line must stay: the settings are the lines after three texts.
  p << "Info one\r\nInfo two\r\n\r\n";
  for (const std::string& line : testing_support::WithScreenSetting(settings)) p << line << "\r\n";
  WriteBytes("TALEMO.TMP", p.str());
}

void ViewerTest::LayOut(const std::vector<Entry>& entries) {
  // Starting from an empty database keeps a second layout from adding to the first, which would
  // shift the lines TextLine gives.
  laid_out_ = testing_support::TestDatabase();
  for (const Entry& e : entries) laid_out_.AddTitled(e.title, e.lines);
}

void ViewerTest::WriteDatabase(const std::vector<Entry>& entries, const std::vector<Key>& keys,
                               int width) {
  LayOut(entries);
  // The keys and the width go into a copy, so laid_out_ keeps the entries alone.
  testing_support::TestDatabase db = laid_out_;
  for (const Key& k : keys)
    db.Key(k.anchor_text, k.anchor_line, static_cast<int16_t>(k.window_lines));
  if (width != 0) db.Width(width);
  // The host's files, whatever a test puts in front of the program's.
  ASSERT_EQ(db.Write(pc.host_files(), "DOC", testing_support::TextFileName::kStem).problem, "");
}

int32_t ViewerTest::TextLine(int e, int k) const { return laid_out_.TextLine(e, k); }

std::optional<int> ViewerTest::RunViewer(const std::string& home) { return RunViewerOn(pc, home); }

std::optional<int> ViewerTest::RunViewerOn(talemo::HeadlessPc& on, const std::string& home) {
  // Must come before the run, as the queued checks read the screen while it lasts. Afterwards
  // screen_ is `pc` again, so a check made after the return no longer sees the other PC.
  screen_ = &on;
  const std::vector<std::string> args = {"DOC/X//TITLE/" + home};
  auto status = on.Run([&](talemo::Platform& p) { return talemo::TalOvlMain(p, args); });
  screen_ = &pc;
  return status;
}

// The field's first number is the page's bottom line, and a page has 20 rows: 20 at the bottom
// gives 1 at the top. Without a number the result is 0.
int ViewerTest::TopLine() const {
  int bottom = 0;
  if (std::sscanf(PositionField().c_str(), "%d", &bottom) != 1) return 0;
  return bottom - 19;
}

std::string ViewerTest::Row(int r) const { return Cells(r, 1, 80); }

// Rows and columns count from 1 here and from 0 in the video, hence the two subtractions. Fill
// characters come back as NUL bytes, not as blanks.
std::string ViewerTest::Cells(int r, int c1, int c2) const {
  std::string out;
  for (int c = c1; c <= c2; ++c)
    out.push_back(static_cast<char>(screen_->video().Char(r - 1, c - 1)));
  return out;
}

std::vector<std::string> ViewerTest::PageText() const {
  std::vector<std::string> rows;
  for (int r = 2; r <= 21; ++r) rows.push_back(Trim(Cells(r, 2, 79)));
  return rows;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ViewerTest::ReadFile(const std::string& name) const {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace talemo::testing_viewer
