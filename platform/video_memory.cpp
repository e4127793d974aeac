// Video memory and the video BIOS services of the stand-in PC.
#include "platform/video_memory.h"

#include <algorithm>

namespace talemo {
namespace {

// Byte offset of a cell that the caller has checked lies on a grid of
// `columns` columns.
std::size_t CellOffset(int row, int column, int columns) {
  // Both factors are widened before the multiplication, so it is done in std::size_t. On 80
  // columns, row 1, column 2 is cell 82 and byte offset 164.
  const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                           static_cast<std::size_t>(column);
  return cell * 2;
}

}  // namespace

// The member initialisers have already set rows_ and columns_, from which Blank sizes the buffer.
VideoMemory::VideoMemory() { Blank(); }

// Leaves generation_ alone, so a caller that blanks a live screen must raise it, as Resize does.
void VideoMemory::Blank() {
  // A freshly booted text screen: blanks in light grey on black.
  bytes_.assign(ByteCount(), 0);
  for (std::size_t i = 0; i < bytes_.size(); i += 2) {
    bytes_[i] = ' ';
    bytes_[i + 1] = 0x07;
  }
}

void VideoMemory::Resize(ScreenSize size) {
  const int rows = std::clamp(size.rows, 1, kMaxRows);
  const int columns = std::clamp(size.columns, 1, kMaxColumns);
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  // Must come after the new dimensions are stored, because ByteCount() is computed from them.
  Blank();
  cursor_row_ = 0;
  cursor_column_ = 0;
  ++generation_;
}

uint8_t VideoMemory::Peek(std::size_t offset) const {
  return offset < bytes_.size() ? bytes_[offset] : 0;
}

void VideoMemory::Poke(std::size_t offset, uint8_t value) {
  if (offset >= bytes_.size()) return;
  // Rewriting the same value leaves generation_ as it was, so it causes no redraw.
  if (bytes_[offset] != value) {
    bytes_[offset] = value;
    ++generation_;
  }
}

uint16_t VideoMemory::Cell(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return 0;
  std::size_t at = CellOffset(row, column, columns_);
  return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

void VideoMemory::SetCell(int row, int column, uint16_t cell) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
  std::size_t at = CellOffset(row, column, columns_);
  // Going through Poke leaves the change tracking to it: generation_ rises by 0, 1 or 2, depending
  // on how many of the two bytes differ.
  Poke(at, static_cast<uint8_t>(cell & 0xFF));
  Poke(at + 1, static_cast<uint8_t>(cell >> 8));
}

// The position is stored without a range check, so code that uses the cursor as a cell index must
// cope with one off the grid.
void VideoMemory::SetCursorPosition(int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) return;
  cursor_row_ = row;
  cursor_column_ = column;
  ++generation_;
}

void VideoMemory::SetCursorShape(int start, int end) {
  if (start == cursor_start_ && end == cursor_end_) return;
  cursor_start_ = start;
  cursor_end_ = end;
  ++generation_;
}

void VideoMemory::SetBorder(int colour) {
  if (colour == border_) return;
  border_ = colour;
  ++generation_;
}

void VideoMemory::SetBlink(bool on) {
  if (on == blink_) return;
  blink_ = on;
  ++generation_;
}

void VideoMemory::ScrollUp(int lines, uint8_t attribute, int top, int left, int bottom, int right) {
  Scroll(true, lines, attribute, top, left, bottom, right);
}

void VideoMemory::ScrollDown(int lines, uint8_t attribute, int top, int left, int bottom,
                             int right) {
  Scroll(false, lines, attribute, top, left, bottom, right);
}

void VideoMemory::Scroll(bool up, int lines, uint8_t attribute, int top, int left, int bottom,
                         int right) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, columns_ - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  // A full clear is a scroll by the whole height. For rows 5 to 9, lines = 0 becomes 5, every
  // source row falls outside the rectangle and each cell gets the blank.
  if (lines <= 0 || lines >= height) lines = height;
  const uint16_t blank = static_cast<uint16_t>(' ' | (attribute << 8));
  if (up) {
    // Runs from the top so that each source row, which lies below, is read before it is
    // overwritten.
    for (int r = top; r <= bottom; ++r) {
      int from = r + lines;
      for (int c = left; c <= right; ++c) SetCell(r, c, from <= bottom ? Cell(from, c) : blank);
    }
  } else {
    // Runs from the bottom for the same reason: the source rows now lie above.
    for (int r = bottom; r >= top; --r) {
      int from = r - lines;
      for (int c = left; c <= right; ++c) SetCell(r, c, from >= top ? Cell(from, c) : blank);
    }
  }
}

void VideoMemory::WriteCharAttr(uint8_t ch, uint8_t attribute, int count) {
  // A linear cell index lets the run wrap onto following rows. From row 24, column 78 of an 80 x
  // 25 screen it starts at 1998, so a count of 5 writes two cells and stops.
  int at = cursor_row_ * columns_ + cursor_column_;
  for (int i = 0; i < count && at + i < rows_ * columns_; ++i) {
    SetCell((at + i) / columns_, (at + i) % columns_, static_cast<uint16_t>(ch | (attribute << 8)));
  }
}

bool VideoMemory::Teletype(uint8_t ch) {
  int row = cursor_row_;
  int column = cursor_column_;
  switch (ch) {
    case 7: return true;
    case 8:
      // Backspace only moves the cursor: the character stays, and column 0 does not wrap to the
      // previous row.
      if (column > 0) --column;
      break;
    case 10: ++row; break;
    case 13: column = 0; break;
    default:
      SetCell(row, column, static_cast<uint16_t>(ch | (Attr(row, column) << 8)));
      if (++column >= columns_) {
        column = 0;
        ++row;
      }
  }
  // Reached by a line feed on the last row or by a wrap from its last column; after a wrap, column
  // is already 0.
  if (row >= rows_) {
    // The new bottom row takes the attribute of the cell under the cursor,
    // as the BIOS does.
    ScrollUp(1, Attr(rows_ - 1, std::min(column, columns_ - 1)), 0, 0, rows_ - 1, columns_ - 1);
    row = rows_ - 1;
  }
  SetCursorPosition(row, column);
  return false;
}

}  // namespace talemo
