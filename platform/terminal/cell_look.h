// How the PC's text screen shows on a terminal, without touching one: the
// glyph and colours of each cell, where the 80 x 25 screen sits in a
// terminal of any size, mouse positions in driver units, and the plain text
// left on the terminal when a program ends.
//
// Colours are numbered as curses numbers them (0 black, 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8-15 their bright forms);
// PC attributes number them blue-first (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light grey).
#pragma once

#include <cstdint>
#include <string>

#include "platform/video_memory.h"

namespace talemo {

// What the terminal can show: no colours, the 8 basic ones (bright
// foregrounds as bold), or 16 (bright ones as colours 8-15).
enum class ColourDepth { kMono, k8, k16 };

ColourDepth ColourDepthOf(bool has_colours, int colours, int colour_pairs);

struct CellLook {
  char32_t glyph = U' ';
  int foreground = 7;  // curses colour; meaningless for kMono
  int background = 0;
  bool bold = false;
  bool dim = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// Curses colour of a PC colour 0..15.
int CursesColour(int pc_colour);

// The look of one cell (character low byte, attribute high byte). With
// `blink` on, attribute bit 7 blinks; off, it brightens the background.
// Text in its own background colour is invisible on the PC, so such a
// cell shows a blank: no cell ever needs a pair of equal colours.
CellLook LookOfCell(uint16_t cell, bool blink, ColourDepth depth);

// The colour pair of a look: foreground + N x background (N = 8 or 16);
// never 0, since foreground and background always differ. 0 for kMono.
int ColourPairOf(const CellLook& look, ColourDepth depth);

// Where the top-left cell of a screen of `screen`'s size sits on a
// terminal of the given size (centred), and whether the whole screen fits.
struct ScreenPlacement {
  int top = 0;
  int left = 0;
  bool fits = true;
  ScreenSize screen;
};
ScreenPlacement PlaceScreen(int terminal_rows, int terminal_columns, ScreenSize screen = {});

// The mouse driver's position (8 units per cell, from the screen's
// top-left cell) of a 0-based terminal cell; kept on the screen.
struct DriverPosition {
  int x = 0;
  int y = 0;
  bool operator==(const DriverPosition&) const = default;
};
DriverPosition MouseDriverPosition(const ScreenPlacement& placement, int column, int row);

// The cell a software mouse cursor shows over `cell`.
inline uint16_t WithMouseCursor(uint16_t cell, uint16_t screen_mask, uint16_t cursor_mask) {
  return static_cast<uint16_t>((cell & screen_mask) ^ cursor_mask);
}

// The screen as it stays on the terminal after the program: rows of UTF-8
// glyphs, each ended by "\n", with SGR colour codes when `colours`;
// trailing blank cells and rows are left out.
std::string LastScreenText(const VideoMemory& video, bool colours);

}  // namespace talemo
