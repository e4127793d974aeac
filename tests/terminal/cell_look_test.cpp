// How cells map to the terminal: glyphs, colours, blink, placement of the
// screen, mouse units, and the screen left behind at the end.
#include "platform/terminal/cell_look.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"

namespace talemo {
namespace {

// Packs a cell the way PC video memory holds it, attribute in the high byte and character code in
// the low one: Cell('A', 0x07) is 0x0741.
uint16_t Cell(uint8_t ch, uint8_t attribute) { return static_cast<uint16_t>(attribute << 8 | ch); }

TEST(CellLookTest, EveryCodeShowsItsGlyphAndNoControlCode) {
  for (int code = 0; code < 256; ++code) {
    char32_t g = LookOfCell(Cell(static_cast<uint8_t>(code), 0x07), true, ColourDepth::k16).glyph;
    // Codes below 0x20 and from 0x7F to 0x9F would act on a terminal instead of showing. 0xA0
    // passes, because code 255 maps to it.
    EXPECT_TRUE(g >= 0x20 && !(g >= 0x7F && g < 0xA0)) << code;
  }
  // As raw bytes, 10, 13 and 27 are line feed, carriage return and escape, so they must come out
  // as pictures.
  struct {
    uint8_t code;
    char32_t glyph;
  } const cases[] = {{0, U' '},        {32, U' '},       {1, U'\u263A'},   {7, U'\u2022'},
                     {10, U'\u25D9'},  {13, U'\u266A'},  {27, U'\u2190'},  {65, U'A'},
                     {127, U'\u2302'}, {176, U'\u2591'}, {196, U'\u2500'}, {219, U'\u2588'},
                     {255, U'\u00A0'}};
  for (const auto& c : cases) {
    // int() makes a failure print the code as a number; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(LookOfCell(Cell(c.code, 0x07), true, ColourDepth::k16).glyph, c.glyph) << int(c.code);
  }
}

TEST(CellLookTest, PcColoursMapToCursesColours) {
  // PC: black blue green cyan red magenta brown grey; curses: black red
  // green yellow blue magenta cyan white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The two orders swap bits 0 and 2, blue and red, and keep green and brightness: 1 becomes 4, 6
  // becomes 3, and bright blue 9 becomes 12.
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(CursesColour(pc), expected[pc]) << pc;
}

// `blink` settles what bit 7 of the attribute means: with true, 0x87 is blinking grey on black;
// with false, 0x97 has the bright background 9, which is curses 12.
struct AttributeCase {
  const char* name;
  uint8_t attribute;
  bool blink;
  ColourDepth depth;
  CellLook look;  // glyph 'X' unless blanked
};

TEST(CellLookTest, AttributesMapToColoursAndStyles) {
  auto L = [](char32_t g, int fg, int bg, bool bold, bool dim, bool blink, bool reverse) {
    CellLook l;
    l.glyph = g;
    l.foreground = fg;
    l.background = bg;
    l.bold = bold;
    l.dim = dim;
    l.blink = blink;
    l.reverse = reverse;
    return l;
  };
  // The low nibble is the foreground and the high one the background: 0x1F is 15 on 1, in curses
  // 15 on 4. With 8 colours bright text turns into bold (15 gives bold 7), except dark grey, which
  // becomes dim 7 since bold black could vanish on black. Text in the colour of its background
  // gets a blank glyph and a foreground that differs from the background.
  const AttributeCase cases[] = {
      {"grey on black", 0x07, true, ColourDepth::k16, L(U'X', 7, 0, 0, 0, 0, 0)},
      {"white on blue 16", 0x1F, true, ColourDepth::k16, L(U'X', 15, 4, 0, 0, 0, 0)},
      {"white on blue 8", 0x1F, true, ColourDepth::k8, L(U'X', 7, 4, 1, 0, 0, 0)},
      {"yellow on red 16", 0x4E, true, ColourDepth::k16, L(U'X', 11, 1, 0, 0, 0, 0)},
      {"yellow on red 8", 0x4E, true, ColourDepth::k8, L(U'X', 3, 1, 1, 0, 0, 0)},
      {"black on cyan", 0x30, true, ColourDepth::k16, L(U'X', 0, 6, 0, 0, 0, 0)},
      {"bit 7 blinks", 0x87, true, ColourDepth::k16, L(U'X', 7, 0, 0, 0, 1, 0)},
      {"bit 7 bright background", 0x97, false, ColourDepth::k16, L(U'X', 7, 12, 0, 0, 0, 0)},
      {"bright background lost on 8", 0x97, false, ColourDepth::k8, L(U'X', 7, 4, 0, 0, 0, 0)},
      {"dark grey on black 8", 0x08, true, ColourDepth::k8, L(U'X', 7, 0, 0, 1, 0, 0)},
      {"dark grey on black 16", 0x08, true, ColourDepth::k16, L(U'X', 8, 0, 0, 0, 0, 0)},
      {"invisible text is blank", 0x44, true, ColourDepth::k16, L(U' ', 7, 1, 0, 0, 0, 0)},
      {"invisible on grey", 0x77, true, ColourDepth::k16, L(U' ', 0, 7, 0, 0, 0, 0)},
      {"mono reverse", 0x70, true, ColourDepth::kMono, L(U'X', 7, 0, 0, 0, 0, 1)},
      {"mono bright", 0x0F, true, ColourDepth::kMono, L(U'X', 7, 0, 1, 0, 0, 0)},
      // A highlight bar over a coloured window must still stand out.
      {"mono light window", 0x1B, true, ColourDepth::kMono, L(U'X', 7, 0, 1, 0, 0, 0)},
      {"mono highlight bar", 0x30, true, ColourDepth::kMono, L(U'X', 7, 0, 0, 0, 0, 1)},
      {"mono yellow on brown", 0x6E, true, ColourDepth::kMono, L(U'X', 7, 0, 1, 0, 0, 0)},
      {"mono dark on light grey", 0x71, true, ColourDepth::kMono, L(U'X', 7, 0, 0, 0, 0, 1)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LookOfCell(Cell('X', c.attribute), c.blink, c.depth), c.look) << c.name;
  }
}

// Curses keeps pair 0 for the terminal's default colours, so a look that was given it would not
// get its own. Both meanings of bit 7 are tried for every attribute.
TEST(CellLookTest, ColourPairsAreDistinctAndNeverZero) {
  for (ColourDepth depth : {ColourDepth::k8, ColourDepth::k16}) {
    int limit = depth == ColourDepth::k16 ? 256 : 64;
    // The colours that first claimed each pair number; -1 marks a number nobody has used yet.
    std::vector<int> owner(static_cast<std::size_t>(limit), -1);
    for (int attribute = 0; attribute < 256; ++attribute) {
      for (bool blink : {true, false}) {
        CellLook look = LookOfCell(Cell('X', static_cast<uint8_t>(attribute)), blink, depth);
        int pair = ColourPairOf(look, depth);
        // These two stop the test before `pair` is used as an index into `owner`.
        ASSERT_GT(pair, 0) << attribute;
        ASSERT_LT(pair, limit) << attribute;
        // Folds both colours into one number, unique because the background is below 16: white on
        // blue is 15 * 16 + 4 = 244.
        int colours = look.foreground * 16 + look.background;
        int& owned = owner[static_cast<std::size_t>(pair)];
        // Several attributes may share a pair if their colours agree, as 0x07 and blinking 0x87
        // do; only a pair claimed for two different colour combinations fails.
        if (owned >= 0) {
          EXPECT_EQ(owned, colours) << attribute;
        }
        owned = colours;
      }
    }
  }
}

// The last argument can lower the depth: 16 with 64 gives only k8, and 8 with 16 gives kMono. The
// limits 256 and 64 in the test above are the pair numbers each depth needs.
TEST(CellLookTest, ColourDepthFromTheTerminal) {
  EXPECT_EQ(ColourDepthOf(false, 0, 0), ColourDepth::kMono);
  EXPECT_EQ(ColourDepthOf(true, 8, 64), ColourDepth::k8);
  EXPECT_EQ(ColourDepthOf(true, 256, 65536), ColourDepth::k16);
  EXPECT_EQ(ColourDepthOf(true, 16, 64), ColourDepth::k8);
  EXPECT_EQ(ColourDepthOf(true, 8, 16), ColourDepth::kMono);
}

TEST(CellLookTest, ScreenIsCentredAndMouseCountsFromIt) {
  ScreenPlacement exact = PlaceScreen(25, 80);
  EXPECT_TRUE(exact.fits);
  EXPECT_EQ(exact.top, 0);
  EXPECT_EQ(exact.left, 0);
  // The spare rows and columns are halved, rounding down: (30 - 25) / 2 = 2 and (100 - 80) / 2 =
  // 10.
  ScreenPlacement big = PlaceScreen(30, 100);
  EXPECT_TRUE(big.fits);
  EXPECT_EQ(big.top, 2);
  EXPECT_EQ(big.left, 10);
  EXPECT_FALSE(PlaceScreen(24, 80).fits);
  EXPECT_FALSE(PlaceScreen(25, 79).fits);

  // Takes the column before the row, and counts 8 driver units to a cell in both directions:
  // column 10, row 3 gives 80, 24.
  EXPECT_EQ(MouseDriverPosition(exact, 10, 3), (DriverPosition{80, 24}));
  EXPECT_EQ(MouseDriverPosition(big, 10, 2), (DriverPosition{0, 0}));
  // The last cell of the centred screen: (89 - 10) * 8 = 632 and (26 - 2) * 8 = 192.
  EXPECT_EQ(MouseDriverPosition(big, 89, 26), (DriverPosition{632, 192}));
  // In the margin: the nearest screen cell.
  EXPECT_EQ(MouseDriverPosition(big, 3, 29), (DriverPosition{0, 192}));
  EXPECT_EQ(MouseDriverPosition(big, 99, 0), (DriverPosition{632, 0}));
}

TEST(CellLookTest, MouseCursorMasksTheCell) {
  // Default masks keep the character and invert the colours.
  EXPECT_EQ(WithMouseCursor(0x1741, 0x77FF, 0x7700), 0x6041);
  // The first mask is ANDed with the cell and the second XORed into the result, so a zero first
  // mask replaces the cell outright.
  EXPECT_EQ(WithMouseCursor(0x0741, 0x0000, 0x70DB), 0x70DB);
}

TEST(CellLookTest, LastScreenKeepsTextAndTrimsBlanks) {
  VideoMemory video;
  video.ScrollUp(/*lines=*/0, /*attribute=*/0x07, /*top=*/0, /*left=*/0, /*bottom=*/24,
                 /*right=*/79);
  const std::string top = "C:\\>dir";
  for (std::size_t i = 0; i < top.size(); ++i) {
    video.SetCell(0, static_cast<int>(i), Cell(static_cast<uint8_t>(top[i]), 0x07));
  }
  // Row 1 stays blank between two used rows and must survive as an empty line, while the blank
  // rows below row 2 are dropped.
  video.SetCell(2, 0, Cell(0xC4, 0x07));
  video.SetCell(2, 1, Cell(0x0D, 0x07));
  EXPECT_EQ(LastScreenText(video, false), "C:\\>dir\n\n\u2500\u266A\n");

  // A blank with a coloured background is part of the picture.
  video.SetCell(3, 5, Cell(' ', 0x17));
  // The five blanks before the blue cell are kept, since trimming works only from the end of a
  // row. Each row closes with a reset before its newline, so no colour runs on into the next line.
  EXPECT_EQ(LastScreenText(video, true),
            "\x1b[0;37;40mC:\\>dir\x1b[0m\n\n\x1b[0;37;40m\u2500\u266A\x1b[0m\n"
            "\x1b[0;37;40m     \x1b[0;37;44m \x1b[0m\n");
  EXPECT_EQ(LastScreenText(VideoMemory(), false), "");
}

}  // namespace
}  // namespace talemo
