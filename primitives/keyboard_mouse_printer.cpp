// Keystrokes into the BIOS keyboard buffer, the mouse cursor and the
// printer's readiness.
#include "primitives/keyboard_mouse_printer.h"

namespace talemo {
namespace {

struct MouseState {
  uint8_t mouse_present = 0;  // nonzero once MouseDetect found a driver
};

// Time-out, I/O error, out of paper, acknowledge and the two unused low
// bits; selected (4) and not busy (7) say nothing against printing.
constexpr uint8_t kNotReadyBits = 0x6F;

}  // namespace

void StuffKeys(Platform& pc, std::string_view keystrokes) { pc.keyboard().Stuff(keystrokes); }

void MouseDetect(Platform& pc, int& result) {
  // No driver installed is the PC's empty interrupt 33h vector: no reset
  // call is made.
  result = pc.mouse().Installed() ? pc.mouse().Reset() : 0;
  pc.State<MouseState>().mouse_present = static_cast<uint8_t>(result & 0xFF);
}

void MouseHide(Platform& pc) {
  if (pc.State<MouseState>().mouse_present != 0) pc.mouse().Hide();
}

void MouseShow(Platform& pc) {
  if (pc.State<MouseState>().mouse_present != 0) pc.mouse().Show();
}

int PrinterStatus(Platform& pc) { return (pc.printer().Status() & kNotReadyBits) != 0 ? -1 : 0; }

}  // namespace talemo
