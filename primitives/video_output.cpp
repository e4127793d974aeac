// Text output straight into video memory and copies of screen rectangles.
// Offsets are byte offsets into the cell grid, computed the way the PC
// routines compute them (rows of twice the BIOS column count, so that text
// running past the last column continues on the next row); every cell
// access is checked against the grid, which is how off-screen coordinates
// are clipped.
#include "primitives/video_output.h"

#include <cstddef>
#include <cstdint>

#include "platform/video_memory.h"
#include "primitives/adapter_cursor.h"
#include "primitives/video_state.h"

namespace talemo {
namespace {

// Finds the video memory on first use and gives the bytes per screen row
// of the current text mode.
int64_t BeginOutput(Platform& pc) {
  if (VideoStateOf(pc).video_segment == 0) DetectAdapter(pc);
  return 2 * static_cast<int64_t>(pc.video().Columns());
}

int64_t CellOffset(int row, int column, int64_t bytes_per_row) {
  return static_cast<int64_t>((row - 1) & 0xFF) * bytes_per_row +
         (static_cast<int64_t>(column) - 1) * 2;
}

bool OnScreen(const VideoMemory& video, int64_t offset) {
  return offset >= 0 && offset + 2 <= static_cast<int64_t>(video.ByteCount());
}

// One cell write: the character, and the attribute unless it is the
// keep-attribute value. Cells off the grid are left alone.
void StoreCell(VideoMemory& video, int64_t offset, uint8_t ch, int attribute) {
  if (!OnScreen(video, offset)) return;
  const auto at = static_cast<std::size_t>(offset);
  video.Poke(at, ch);
  if (attribute != kKeepAttribute) video.Poke(at + 1, static_cast<uint8_t>(attribute));
}

// Height or width of a rectangle: nothing for an edge on the wrong side,
// else the extent's low 8 bits as the PC routines take it.
int Extent(int low, int high) {
  int extent = high - low + 1;
  return extent <= 0 ? 0 : (extent & 0xFF);
}

// Walks a rectangle's cells row after row: `visit(grid offset, buffer
// index)` for each cell that lies on the grid and below `buffer_cells`.
// The buffer index runs on across rows and over off-grid cells, so the
// buffer layout never depends on where the rectangle lies.
template <class Visit>
void ForEachRectCell(Platform& pc, int top, int left, int bottom, int right,
                     std::size_t buffer_cells, Visit visit) {
  const int64_t bytes_per_row = BeginOutput(pc);
  const int height = Extent(top, bottom);
  const int width = Extent(left, right);
  int64_t line = CellOffset(top, left, bytes_per_row);
  std::size_t n = 0;
  for (int r = 0; r < height; ++r, line += bytes_per_row) {
    for (int c = 0; c < width; ++c, ++n) {
      if (n >= buffer_cells) return;
      const int64_t offset = line + 2 * c;
      if (OnScreen(pc.video(), offset)) visit(static_cast<std::size_t>(offset), n);
    }
  }
}

}  // namespace

void PrintAt(Platform& pc, std::string_view text, int row, int column, int attribute) {
  const int64_t bytes_per_row = BeginOutput(pc);
  if (text.empty()) return;
  VideoMemory& video = pc.video();
  attribute &= 0xFF;
  int64_t offset = CellOffset(row, column, bytes_per_row);
  for (char ch : text) {
    if (offset >= static_cast<int64_t>(video.ByteCount())) break;
    StoreCell(video, offset, static_cast<uint8_t>(ch), attribute);
    offset += 2;
  }
}

void PrintArrayWindow(Platform& pc, const std::string* first, int row_count, int first_char,
                      int width, int attribute) {
  const int64_t bytes_per_row = BeginOutput(pc);
  if (first == nullptr || width <= 0) return;
  VideoMemory& video = pc.video();
  attribute &= 0xFF;
  const int64_t start = video.CursorRow() * bytes_per_row + video.CursorColumn() * 2LL;
  const int64_t f = static_cast<int64_t>(first_char) - 1;
  const int rows = row_count & 0xFF;
  for (int r = 0; r < rows; ++r) {
    const std::string& text = first[r];
    const int64_t line = start + r * bytes_per_row;
    if (line >= static_cast<int64_t>(video.ByteCount())) break;
    for (int64_t k = 0; k < width; ++k) {
      const int64_t offset = line + 2 * k;
      if (offset >= static_cast<int64_t>(video.ByteCount())) break;
      const int64_t i = f + k;
      const bool inside = i >= 0 && i < static_cast<int64_t>(text.size());
      const uint8_t c =
          inside ? static_cast<uint8_t>(text[static_cast<std::size_t>(i)]) : uint8_t{' '};
      StoreCell(video, offset, c, attribute);
    }
  }
}

void SaveScreenRect(Platform& pc, int top, int left, int bottom, int right,
                    std::span<uint16_t> buffer) {
  const VideoMemory& video = pc.video();
  ForEachRectCell(pc, top, left, bottom, right, buffer.size(), [&](std::size_t at, std::size_t n) {
    buffer[n] = static_cast<uint16_t>(video.Peek(at) | (video.Peek(at + 1) << 8));
  });
}

void RestoreScreenRect(Platform& pc, int top, int left, int bottom, int right,
                       std::span<const uint16_t> buffer) {
  VideoMemory& video = pc.video();
  ForEachRectCell(pc, top, left, bottom, right, buffer.size(), [&](std::size_t at, std::size_t n) {
    video.Poke(at, static_cast<uint8_t>(buffer[n] & 0xFF));
    video.Poke(at + 1, static_cast<uint8_t>(buffer[n] >> 8));
  });
}

}  // namespace talemo
