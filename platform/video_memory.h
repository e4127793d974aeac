// The text screen of the stand-in PC: a grid of cells of video memory (the
// PC's 80 x 25 unless a program sets another size, up to 255 x 100), the
// border colour, the blink bit and the text cursor, with the video BIOS
// services that act on them. Offsets are byte offsets into the cell grid
// (cell = character byte, then attribute byte, rows of Columns() cells);
// BIOS rows and columns are 0-based, as the video BIOS counts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talemo {

// A screen's size in cells.
struct ScreenSize {
  int rows = 25;
  int columns = 80;
  bool operator==(const ScreenSize&) const = default;
};

class VideoMemory {
 public:
  // The PC's text screen, which every program has unless it asks for
  // another size.
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr std::size_t kCells = std::size_t{kColumns} * kRows;
  static constexpr std::size_t kBytes = kCells * 2;
  // The largest grid a program may ask for: 255 columns (a row's cells
  // still count in one byte) and 100 rows.
  static constexpr int kMaxColumns = 255;
  static constexpr int kMaxRows = 100;
  // Linear address of the colour text memory; DOS memory copies to and from
  // it land here.
  static constexpr uint32_t kLinearAddress = 0xB8000;
  static constexpr int kTextMode = 3;

  VideoMemory();

  // Raw access for the output primitives and far copies. Every write through
  // these marks the grid changed; offsets outside the grid are ignored
  // (reads give 0), so no caller can reach memory beyond the screen.
  uint8_t Peek(std::size_t offset) const;
  void Poke(std::size_t offset, uint8_t value);
  uint8_t* Bytes() {
    ++generation_;
    return bytes_.data();
  }
  const uint8_t* Bytes() const { return bytes_.data(); }

  // Cell at a 0-based row and column: character in the low byte, attribute
  // in the high byte.
  uint16_t Cell(int row, int column) const;
  void SetCell(int row, int column, uint16_t cell);
  uint8_t Char(int row, int column) const { return static_cast<uint8_t>(Cell(row, column) & 0xFF); }
  uint8_t Attr(int row, int column) const { return static_cast<uint8_t>(Cell(row, column) >> 8); }

  // Video BIOS, service 0Fh: the mode and its column count; the rows on
  // screen, as the BIOS data area holds them.
  int Mode() const { return kTextMode; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  ScreenSize Size() const { return {rows_, columns_}; }
  // The grid's cells and bytes at its present size.
  std::size_t CellCount() const {
    return static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_);
  }
  std::size_t ByteCount() const { return CellCount() * 2; }
  // Gives the grid another size (kept within 1 x 1 and the largest), every
  // cell blank in light grey on black and the cursor in the top-left
  // corner, as after a mode set. Nothing when the size is the same.
  void Resize(ScreenSize size);

  // Cursor (services 01h, 02h, 03h). The shape is the start and end scan
  // line; bit 5 of the start line hides the cursor, as on the PC.
  void SetCursorPosition(int row, int column);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  void SetCursorShape(int start, int end);
  int CursorStart() const { return cursor_start_; }
  int CursorEnd() const { return cursor_end_; }
  bool CursorVisible() const { return (cursor_start_ & 0x20) == 0; }

  // Border (overscan) colour, service 0Bh.
  void SetBorder(int colour);
  int Border() const { return border_; }

  // Service 10h/03h: true when attribute bit 7 blinks, false when it
  // selects a bright background.
  void SetBlink(bool on);
  bool Blink() const { return blink_; }

  // Services 06h and 07h: scroll the rectangle (0-based, inclusive) up or
  // down by `lines`, filling freed rows with blanks in `attribute`; 0 lines
  // clears it. The rectangle is clipped to the screen.
  void ScrollUp(int lines, uint8_t attribute, int top, int left, int bottom, int right);
  void ScrollDown(int lines, uint8_t attribute, int top, int left, int bottom, int right);

  // Service 09h: `count` copies of the character and attribute from the
  // cursor on, without moving the cursor.
  void WriteCharAttr(uint8_t ch, uint8_t attribute, int count);

  // Service 0Eh: teletype output. CR, LF, BS and BEL act as on the PC; other
  // codes are written at the cursor (keeping the cell's attribute) and the
  // cursor advances, wrapping and scrolling the whole screen at the bottom.
  // Returns true when the character was a bell, for the caller to sound.
  bool Teletype(uint8_t ch);

  // Changes whenever anything visible changes; the terminal redraws when it
  // differs from what it last drew.
  uint64_t Generation() const { return generation_; }

 private:
  void Scroll(bool up, int lines, uint8_t attribute, int top, int left, int bottom, int right);

  void Blank();

  int rows_ = kRows;
  int columns_ = kColumns;
  std::vector<uint8_t> bytes_;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  int cursor_start_ = 6;
  int cursor_end_ = 7;
  int border_ = 0;
  bool blink_ = true;
  uint64_t generation_ = 1;
};

}  // namespace talemo
