// TALWDW: framed windows. Coordinates are 1-based rows 1..25 and columns
// 1..80; every write is clipped to the screen (and frame strings to the
// window's own columns), so no rectangle reaches outside video memory or
// the caller's CellBuffer.
#include "dialog/window.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "primitives/far_memory.h"
#include "primitives/video_output.h"

namespace talemo {
namespace {

// The remembered frame characters; before any style 1, 2 or 5 the corners,
// sides and brackets are empty and the edges are character 0.
struct FrameCharacters {
  std::string top = std::string(1, '\0');
  std::string bottom = std::string(1, '\0');
  std::string side, top_left, top_right, bottom_left, bottom_right, title_left, title_right;
};

// The lists fill FrameCharacters by position, so their order must follow its fields: top, bottom,
// side, the four corners, then the two title brackets.
FrameCharacters FrameOf(int style) {
  auto ch = [](int code) { return std::string(1, static_cast<char>(code)); };
  switch (style) {
    case frame::kSingle:
      return {ch(196), ch(196), ch(179), ch(218), ch(191), ch(192), ch(217), ch(180), ch(195)};
    case frame::kDouble:
      return {ch(205), ch(205), ch(186), ch(201), ch(187), ch(200), ch(188), ch(185), ch(204)};
    default:  // frame::kSolid
      return {ch(223), ch(220), ch(219), ch(219), ch(219), ch(219), ch(219), ch(219), ch(219)};
  }
}

// A count of zero or below gives an empty string, which a window one column wide relies on when it
// asks for width - 2 = -1 pieces.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Both edges are inclusive. Cells means something only after Empty has said no, as reversed edges
// can multiply to a positive number.
struct Rect {
  int top, left, bottom, right;
  bool Empty() const { return top > bottom || left > right; }
  int Cells() const { return (bottom - top + 1) * (right - left + 1); }
};

// A rectangle wholly off the screen comes back with its edges reversed, which Empty reports.
Rect OnScreen(Platform& pc, Rect r) {
  const VideoMemory& video = pc.video();
  return {std::max(r.top, 1), std::max(r.left, 1), std::min(r.bottom, video.Rows()),
          std::min(r.right, video.Columns())};
}

// Writes the part of `text` (starting at `column`) that lies within the
// columns first..last and on the screen.
void PrintClipped(Platform& pc, std::string_view text, int row, int column, int attribute,
                  int first, int last) {
  if (row < 1 || row > pc.video().Rows() || text.empty()) return;
  first = std::max(first, 1);
  last = std::min(last, pc.video().Columns());
  // Ten characters at column -2 with first = 1 end at column 7: the first three are dropped and
  // seven are printed from column 1.
  const int begin = std::max(column, first);
  const int end = std::min(column + static_cast<int>(text.size()) - 1, last);
  if (begin > end) return;
  PrintAt(pc,
          text.substr(static_cast<std::size_t>(begin - column),
                      static_cast<std::size_t>(end - begin + 1)),
          row, begin, attribute);
}

}  // namespace

// Paints from back to front: shadow, fill, frame, title. Shadow and fill use `cells` in turn, so
// the shadow must be back on the screen before the fill overwrites the buffer.
void DrawWindow(Platform& pc, int top, int left, int bottom, int right, int fill_attribute,
                int frame_style, int frame_attribute, int fill_character, std::string& title,
                int title_attribute, int shadow, int shadow_attribute, CellBuffer& cells) {
  auto& chars = pc.State<FrameCharacters>();
  // Any other style leaves the remembered characters alone, so the frame below is drawn with those
  // of an earlier call for this `pc`.
  if (frame_style == frame::kSingle || frame_style == frame::kDouble ||
      frame_style == frame::kSolid) {
    chars = FrameOf(frame_style);
  }

  int n = static_cast<int>(title.size());
  int c = 0;
  if (n > 0) {
    // With left 10, right 50 and an 8-character title, c = 10 + 20 - 4 = 26.
    c = left + (right - left) / 2 - n / 2;
    // Left of the title there must be room for the corner, at least one edge character, the
    // bracket and a blank. Clearing the title changes the caller's string, and n = 0 selects the
    // plain edge below.
    if (c < 1 || c - left < 4) {
      title.clear();
      n = 0;
    }
  }

  if (shadow != 0) {
    // The shadow lies one row down and two columns to the left; the part under the window is
    // painted over by the fill.
    Rect s = OnScreen(pc, {top + 1, left - 2, bottom + 1, right - 2});
    if (!s.Empty()) {
      std::span<uint16_t> area(cells.data(),
                               std::min(cells.size(), static_cast<std::size_t>(s.Cells())));
      SaveScreenRect(pc, s.top, s.left, s.bottom, s.right, area);
      for (uint16_t& cell : area) {
        // The low byte, the character, stays and the high byte, the attribute, is replaced, so
        // text under the shadow remains readable in the shadow's colours.
        cell = static_cast<uint16_t>((cell & 0xFF) | ((shadow_attribute & 0xFF) << 8));
      }
      RestoreScreenRect(pc, s.top, s.left, s.bottom, s.right, area);
    }
  }

  Rect w = OnScreen(pc, {top, left, bottom, right});
  if (!w.Empty()) {
    std::span<uint16_t> area(cells.data(),
                             std::min(cells.size(), static_cast<std::size_t>(w.Cells())));
    FillWords(area, static_cast<uint16_t>((fill_character & 0xFF) | ((fill_attribute & 0xFF) << 8)),
              w.Cells());
    RestoreScreenRect(pc, w.top, w.left, w.bottom, w.right, area);
  }

  // Without a frame the title is not printed either, though it may already have been emptied
  // above.
  if (frame_style == frame::kNone) return;

  for (int row = top + 1; row <= bottom - 1; ++row) {
    PrintClipped(pc, chars.side, row, left, frame_attribute, left, right);
    PrintClipped(pc, chars.side, row, right, frame_attribute, left, right);
  }

  const int width = right - left + 1;
  std::string edge;
  if (n > 0) {
    // For the window 10..50 with c = 26 and n = 8 this is 1 + 13 + 1 + 10 + 1 + 14 + 1 = 41
    // characters, the full width. The two extra blanks stand on either side of the title.
    edge = chars.top_left + Repeat(chars.top, c - left - 3) + chars.title_left +
           std::string(static_cast<std::size_t>(n) + 2, ' ') + chars.title_right +
           Repeat(chars.top, right - n - c - 2) + chars.top_right;
  } else {
    edge = chars.top_left + Repeat(chars.top, width - 2) + chars.top_right;
  }
  PrintClipped(pc, edge, top, left, frame_attribute, left, right);
  // Printed after the edge, whose blanks would otherwise wipe it out.
  if (n > 0) PrintClipped(pc, title, top, c, title_attribute, left, right);

  PrintClipped(pc, chars.bottom_left + Repeat(chars.bottom, width - 2) + chars.bottom_right, bottom,
               left, frame_attribute, left, right);
}

}  // namespace talemo
