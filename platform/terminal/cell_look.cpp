// Cell glyphs and colours on a terminal, screen placement, and the screen
// text left behind at the end.
#include "platform/terminal/cell_look.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace talemo {

ColourDepth ColourDepthOf(bool has_colours, int colours, int colour_pairs) {
  if (!has_colours || colours < 8 || colour_pairs < 64) return ColourDepth::kMono;
  if (colours >= 16 && colour_pairs >= 256) return ColourDepth::k16;
  return ColourDepth::k8;
}

int CursesColour(int pc_colour) {
  static constexpr int kBasic[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kBasic[pc_colour & 7] + (pc_colour & 8);
}

namespace {

// How light a PC colour looks (its grey level, 0..1999): the luminance of
// its red, green and blue, plus 1000 for the bright colours 8..15.
int Lightness(int pc_colour) {
  static constexpr int kGrey[8] = {0, 114, 587, 701, 299, 413, 886, 1000};
  return kGrey[pc_colour & 7] + ((pc_colour & 8) != 0 ? 1000 : 0);
}

}  // namespace

CellLook LookOfCell(uint16_t cell, bool blink, ColourDepth depth) {
  CellLook look;
  auto attribute = static_cast<uint8_t>(cell >> 8);
  int fg = attribute & 0x0F;
  int bg = (attribute >> 4) & 0x07;
  if (attribute & 0x80) {
    if (blink) {
      look.blink = true;
    } else {
      bg += 8;
    }
  }
  look.glyph = Cp437ToUnicode(static_cast<uint8_t>(cell & 0xFF));
  if (fg == bg) {
    look.glyph = U' ';
    fg = bg == 7 ? 0 : 7;
  }
  switch (depth) {
    case ColourDepth::k16:
      look.foreground = CursesColour(fg);
      look.background = CursesColour(bg);
      break;
    case ColourDepth::k8:
      look.foreground = CursesColour(fg & 7);
      look.background = CursesColour(bg & 7);
      look.bold = (fg & 8) != 0;
      if (look.foreground == look.background) {
        // Bright on its own dark colour (dark grey on black, say): no pair
        // of equal colours, so a dim white stands in.
        look.foreground = 7;
        look.background = look.background == 7 ? 0 : look.background;
        look.bold = false;
        look.dim = true;
      }
      break;
    case ColourDepth::kMono:
      // Light on dark shows normal, dark on light reversed, so that a
      // highlight bar (dark text on a light colour) stands out from the
      // window around it (light text on a dark colour).
      look.foreground = 7;
      look.background = 0;
      look.bold = (fg & 8) != 0;
      look.reverse = Lightness(bg) > Lightness(fg);
      break;
  }
  return look;
}

int ColourPairOf(const CellLook& look, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::k16: return look.foreground + 16 * look.background;
    case ColourDepth::k8: return look.foreground + 8 * look.background;
    case ColourDepth::kMono: return 0;
  }
  return 0;
}

ScreenPlacement PlaceScreen(int terminal_rows, int terminal_columns, ScreenSize screen) {
  ScreenPlacement p;
  p.screen = screen;
  p.fits = terminal_rows >= screen.rows && terminal_columns >= screen.columns;
  p.top = std::max(0, (terminal_rows - screen.rows) / 2);
  p.left = std::max(0, (terminal_columns - screen.columns) / 2);
  return p;
}

DriverPosition MouseDriverPosition(const ScreenPlacement& placement, int column, int row) {
  int c = std::clamp(column - placement.left, 0, placement.screen.columns - 1);
  int r = std::clamp(row - placement.top, 0, placement.screen.rows - 1);
  return {c * 8, r * 8};
}

namespace {

bool Blank(const CellLook& look, bool colours) {
  bool empty_glyph = look.glyph == U' ' || look.glyph == U'\u00A0';
  if (!colours) return empty_glyph;
  return empty_glyph && look.background == 0 && !look.reverse;
}

std::string Sgr(const CellLook& look) {
  int fg = look.foreground < 8 ? 30 + look.foreground : 90 + look.foreground - 8;
  int bg = look.background < 8 ? 40 + look.background : 100 + look.background - 8;
  std::string s = "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg);
  if (look.blink) s += ";5";
  return s + "m";
}

}  // namespace

std::string LastScreenText(const VideoMemory& video, bool colours) {
  std::vector<std::string> rows(static_cast<std::size_t>(video.Rows()));
  int last_row = -1;
  std::vector<CellLook> looks(static_cast<std::size_t>(video.Columns()));
  for (int r = 0; r < video.Rows(); ++r) {
    int end = 0;
    for (int c = 0; c < video.Columns(); ++c) {
      CellLook& look = looks[static_cast<std::size_t>(c)];
      look = LookOfCell(video.Cell(r, c), video.Blink(), ColourDepth::k16);
      if (!Blank(look, colours)) end = c + 1;
    }
    std::string& out = rows[static_cast<std::size_t>(r)];
    std::string current;
    for (int c = 0; c < end; ++c) {
      const CellLook& look = looks[static_cast<std::size_t>(c)];
      if (colours) {
        std::string sgr = Sgr(look);
        if (sgr != current) out += sgr;
        current = sgr;
      }
      AppendUtf8(out, look.glyph);
    }
    if (colours && end > 0) out += "\x1b[0m";
    if (end > 0) last_row = r;
  }
  std::string text;
  for (int r = 0; r <= last_row; ++r) text += rows[static_cast<std::size_t>(r)] + "\n";
  return text;
}

}  // namespace talemo
