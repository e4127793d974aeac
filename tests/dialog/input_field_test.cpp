// InputField: key scripts and what the field holds, where the cursor is
// and how the input ends.
#include "dialog/input_field.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace talemo {
namespace {

// Each test queues keys and clicks on a headless PC, lets InputField consume them, and compares
// the text, exit code and screen with what is expected. RunField makes the one InputField call,
// inside pc.Run, and gathers the outcome in a Result. The script has to be queued before RunField,
// because the field reads it while it runs. A Then step between keys looks at the screen in
// mid-input. InputField counts rows and columns from 1, video memory from 0, hence the "- 1" in
// the checks.
const std::string kEnter = "\r", kEsc = "\x1B", kBs = "\b";
// An extended key is two bytes, a zero and then the scan code. The zero is made by count, since a
// "\0" literal taken as a C string would come out empty.
std::string Ext(uint8_t code) { return std::string(1, '\0') + static_cast<char>(code); }
const std::string kHome = Ext(scan::kHome), kEnd = Ext(scan::kEnd), kLeft = Ext(scan::kLeft),
                  kRight = Ext(scan::kRight), kIns = Ext(scan::kIns), kDel = Ext(scan::kDel);

constexpr int kRow = 5, kColumn = 10;

// The exit code starts at 99, which no test expects, so a field that failed to set it would be
// noticed. An empty status also fails a comparison with 0.
struct Result {
  std::optional<int> status;
  std::string text;
  int exit_code = 99;
  int fill = 0;
};

// The lambda returns 0 itself, so status 0 means InputField came back normally. Text, fill and
// exit code are read from r afterwards, as the field changes them in place.
Result RunField(HeadlessPc& pc, int width, int fill = '.', int mouse_flag = 0,
                int column = kColumn) {
  Result r;
  r.fill = fill;
  r.status = pc.Run([&](Platform& p) {
    InputField(p, kRow, column, /*attribute=*/0x70, r.text, width, r.fill, r.exit_code, mouse_flag);
    return 0;
  });
  return r;
}

struct EditCase {
  const char* label;
  int width;
  std::string keys;   // typed before the check
  std::string shown;  // the field on screen then
  // The place after the last character counts too, so a full field of width 5 has its cursor at 6.
  int cursor;         // cursor place then (1-based within the field)
  bool insert;        // cursor shape of insert mode then
  std::string last;   // the key that ends the input
  std::string text;
  // Enter gives 0 and Esc -1, both with the text kept; F1 and Up give their scan codes, 59 and 72,
  // and empty it.
  int exit_code;
};

TEST(InputFieldTest, KeyScripts) {
  // In "Backspace inside the text", Left moves from place 4 to 3, onto C; Backspace then removes
  // B, leaving "AC" with the cursor at 2. A full field refuses an inserted character and the
  // cursor stays put, while a Backspace that empties the field also ends insert mode.
  const std::vector<EditCase> cases = {
      {"typed text", 5, "ABC", "ABC..", 4, false, kEnter, "ABC", 0},
      {"blanks trimmed", 8, "  AB  ", "  AB  ..", 7, false, kEnter, "AB", 0},
      {"Esc keeps the text", 5, "ABC", "ABC..", 4, false, kEsc, "ABC", -1},
      {"F1 empties", 5, "ABC", "ABC..", 4, false, Ext(scan::kF1), "", 59},
      {"Up empties", 5, "ABC", "ABC..", 4, false, Ext(scan::kUp), "", 72},
      {"full field", 5, "ABCDEFG", "ABCDE", 6, false, kEnter, "ABCDE", 0},
      {"insert at home", 5, "AB" + kIns + kHome + "X", "XAB..", 2, true, kEnter, "XAB", 0},
      {"insert into full field", 5, "ABCDE" + kIns + kHome + "X", "ABCDE", 1, true, kEnter, "ABCDE",
       0},
      {"insert keeps the buffer width", 5, "ABC" + kIns + kHome + "XY", "XYABC", 3, true, kEnter,
       "XYABC", 0},
      {"overwrite", 5, "ABC" + kHome + "X", "XBC..", 2, false, kEnter, "XBC", 0},
      {"Del under the cursor", 5, "ABC" + kHome + kRight + kDel, "AC...", 2, false, kEnter, "AC",
       0},
      {"Del after the text", 5, "ABC" + kDel, "ABC..", 4, false, kEnter, "ABC", 0},
      {"Backspace at the end", 5, "ABC" + kBs, "AB...", 3, false, kEnter, "AB", 0},
      {"Backspace in a full field", 5, "ABCDE" + kBs, "ABCD.", 5, false, kEnter, "ABCD", 0},
      {"Backspace of the only character", 5, "A" + kBs, ".....", 1, false, kEnter, "", 0},
      {"Backspace on an empty field", 5, kBs, ".....", 1, false, kEnter, "", 0},
      {"Backspace restarts in overwrite", 5, "A" + kIns + kBs, ".....", 1, false, kEnter, "", 0},
      {"Backspace inside the text", 5, "ABC" + kLeft + kBs, "AC...", 2, false, kEnter, "AC", 0},
      {"Backspace at place 1", 5, "ABC" + kHome + kBs, "ABC..", 1, false, kEnter, "ABC", 0},
      {"Left stops at place 1", 5, "AB" + kLeft + kLeft + kLeft, "AB...", 1, false, kEnter, "AB",
       0},
      {"Right stops after the text", 5, "AB" + kHome + kRight + kRight + kRight, "AB...", 3, false,
       kEnter, "AB", 0},
      {"End", 5, "ABC" + kHome + kEnd, "ABC..", 4, false, kEnter, "ABC", 0},
      {"Ins twice", 5, "A" + kIns + kIns, "A....", 2, false, kEnter, "A", 0},
      {"width 0", 0, "AB", "", 1, false, kEnter, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HeadlessPc pc;
    // This check must come before the ending key is queued: once the input ends, the cursor is
    // hidden and back at the top left.
    pc.Keys(c.keys).Then([&] {
      const VideoMemory& v = pc.video();
      std::string shown;
      for (int i = 0; i < c.width; ++i)
        shown.push_back(static_cast<char>(v.Char(kRow - 1, kColumn - 1 + i)));
      EXPECT_EQ(shown, c.shown);
      // A field of width 0 paints nothing, so the cell keeps the screen's 0x07.
      EXPECT_EQ(v.Attr(kRow - 1, kColumn - 1), c.width ? 0x70 : 0x07);
      EXPECT_EQ(v.CursorRow(), kRow - 1);
      // Both terms count from 1, so 1 comes off each: column 10 and place 4 give 10 - 1 + 4 - 1 =
      // 12.
      EXPECT_EQ(v.CursorColumn(), kColumn - 1 + c.cursor - 1);
      EXPECT_EQ(v.CursorStart(), c.insert ? 4 : 7);
      EXPECT_EQ(v.CursorEnd(), 8);
    });
    pc.Keys(c.last);
    Result r = RunField(pc, c.width);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_FALSE(pc.video().CursorVisible());
    EXPECT_EQ(pc.video().CursorRow(), 0);
    EXPECT_EQ(pc.video().CursorColumn(), 0);
  }
}

// A character the field cannot take is still dropped, but the bell says
// so: a name pasted into a field too short for it must not become a
// shorter name without a sound.
TEST(InputFieldTest, ARefusedCharacterRingsTheBell) {
  struct BellCase {
    const char* label;
    int width;
    int column;
    std::string keys;
    std::string text;
    int bells;
  };
  // One bell is due per refused character. At column 78 a width of 10 is cut to columns 78 to 80,
  // so "ABC" fits and D, E and F ring three times. Overwriting in a full field needs no room and
  // stays silent.
  const std::vector<BellCase> cases = {
      {"room left", 5, kColumn, "ABC", "ABC", 0},
      {"exactly full", 5, kColumn, "ABCDE", "ABCDE", 0},
      {"past the end", 5, kColumn, "ABCDEFG", "ABCDE", 2},
      {"insert into a full field", 5, kColumn, "ABCDE" + kIns + kHome + "XY", "ABCDE", 2},
      {"overwrite in a full field", 5, kColumn, "ABCDE" + kHome + "X", "XBCDE", 0},
      {"cut at the row's end", 10, 78, "ABCDEF", "ABC", 3},
      {"width 0", 0, kColumn, "AB", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HeadlessPc pc;
    pc.Keys(c.keys + kEnter);
    Result r = RunField(pc, c.width, '.', 0, c.column);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(pc.recording_speaker().Bells(), c.bells);
  }
}

TEST(InputFieldTest, FillCharacterOutsideRangeBecomesBlank) {
  for (int fill : {0, 256, -1}) {
    HeadlessPc pc;
    // The check is queued ahead of the keys, so it sees the field still empty, painted with the
    // replacement fill.
    pc.Then([&] {
        EXPECT_EQ(ScreenRow(pc.video(), kRow).substr(kColumn - 1, 4), "    ");
      }).Keys("X\r");
    Result r = RunField(pc, 4, fill);
    // The replacement is also written back to the caller's variable.
    EXPECT_EQ(r.fill, 32) << fill;
    EXPECT_EQ(r.text, "X");
  }
  HeadlessPc pc;
  pc.Keys("\r");
  EXPECT_EQ(RunField(pc, 4, 176).fill, 176) << "a fill in range stays";
}

TEST(InputFieldTest, RightClickEndsLikeEscLeftClickDoesNothing) {
  HeadlessPc pc;
  // The left click falls on the field's first place, yet C still lands after "AB", so it does not
  // move the cursor. The right click ends the input although it is outside the field.
  pc.Keys("AB").Click(kRow, kColumn, MouseDriver::kLeft).Keys("C").Click(1, 1, MouseDriver::kRight);
  Result r = RunField(pc, 5, '.', -1);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.exit_code, -1);
  EXPECT_EQ(r.text, "ABC");
}

TEST(InputFieldTest, MouseIgnoredWithoutTheFlag) {
  HeadlessPc pc;
  pc.Keys("AB").Click(1, 1, MouseDriver::kRight).Keys("\r");
  Result r = RunField(pc, 5, '.', 0);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.text, "AB");
}

TEST(InputFieldTest, FieldNeverRunsPastItsRow) {
  HeadlessPc pc;
  pc.Keys("ABCDEF")
      .Then([&] {
        EXPECT_EQ(ScreenRow(pc.video(), kRow).substr(77), "ABC");
        // Char counts rows from 0, so kRow here is the row below the field.
        EXPECT_EQ(pc.video().Char(kRow, 0), ' ') << "nothing wraps to the next row";
        // The place after C would be column 81, off the screen; the cursor is held on the last
        // column, 79 counted from 0.
        EXPECT_EQ(pc.video().CursorColumn(), 79);
      })
      .Keys("\r");
  Result r = RunField(pc, 10, '.', 0, 78);
  EXPECT_EQ(r.text, "ABC");
}

}  // namespace
}  // namespace talemo
