// The terminal strings as the terminfo entries of real terminals give
// them.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_writer.h"
// Last: its capability macros (lines, columns, ...) must not meet the code
// above.
#include <term.h>

namespace talemo {
namespace {

// vt100's entry pads its cursor moves, clears and attributes; the writer
// sends its strings as they are, so padding must never reach them.
TEST(TerminalStringsTest, AVt100GetsNoPaddingAsText) {
  int error = 0;
  if (setupterm("vt100", -1, &error) != OK) GTEST_SKIP() << "no terminfo entry for vt100";
  const TerminalStrings t = TerminalStrings::OfTerminal();
  EXPECT_EQ(t.clear, "\x1b[H\x1b[J");
  TerminalWriter writer;
  writer.Start(t, 24, 80, false);
  writer.Clear();
  std::vector<CellLook> cells(24 * 80, CellLook{U' ', -1, -1});
  cells[3 * 80 + 10] = CellLook{U'A', -1, -1};
  cells[3 * 80 + 11].reverse = true;
  cells[3 * 80 + 11].glyph = U'B';
  cells[20 * 80] = CellLook{U'C', -1, -1};
  cells[20 * 80].bold = true;
  writer.Paint(cells);
  writer.PlaceCursor(5, 5);
  writer.Plain();
  const std::string bytes = writer.Take();
  EXPECT_EQ(bytes.find("$<"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\x1b[4;11HA"), std::string::npos) << bytes;
  del_curterm(cur_term);
}

}  // namespace
}  // namespace talemo
