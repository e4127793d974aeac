// Adapter detection, the text cursor's shape and position, and the meaning
// of attribute bit 7. The stand-in PC has no adapter ports: the terminal's
// colour support decides between the colour VGA and the monochrome adapter.
#include "primitives/adapter_cursor.h"

#include "platform/video_memory.h"
#include "primitives/video_state.h"

namespace talemo {
namespace {

constexpr uint16_t kColourSegment = 0xB800;
constexpr int kMonochromeMode = 7;
// Rows on screen minus 1, as the BIOS data area holds it.
constexpr int kLastRow = VideoMemory::kRows - 1;

void PlaceCursor(Platform& pc, int row, int column, bool follow_insert) {
  VideoMemory& video = pc.video();
  int start = 5;
  int end = 7;
  if (video.Mode() == kMonochromeMode && kLastRow < 29) {
    start = 12;
    end = 13;
  }
  if (follow_insert && pc.keyboard().InsertActive()) start /= 2;
  // Whether the shape goes through the BIOS or straight to the CRT
  // controller, the visible result is the same scan lines.
  video.SetCursorShape(start, end);
  video.SetCursorPosition((row - 1) & 0xFF, (column - 1) & 0xFF);
}

}  // namespace

int DetectAdapter(Platform& pc) {
  VideoState& state = VideoStateOf(pc);
  if (state.adapter_code != 0) return state.adapter_code;
  // The cell grid of the stand-in PC always sits at the colour address, also
  // on a terminal without colours (there is no B000h memory to find).
  state.video_segment = kColourSegment;
  state.snow_port = 0;
  state.adapter_code = pc.HasColour() ? adapter::kVgaColour : adapter::kMonochrome;
  return state.adapter_code;
}

void CursorAt(Platform& pc, int row, int column) { PlaceCursor(pc, row, column, true); }

void CursorAtNormal(Platform& pc, int row, int column) { PlaceCursor(pc, row, column, false); }

void HideCursor(Platform& pc) { pc.video().SetCursorShape(0x20, 0x20); }

void BlinkOn(Platform& pc) { pc.video().SetBlink(true); }

void BlinkOff(Platform& pc) { pc.video().SetBlink(false); }

}  // namespace talemo
