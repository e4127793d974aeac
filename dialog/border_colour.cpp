// TALINTER: the border colour, one of the two video BIOS services the
// programs call directly.
#include "dialog/border_colour.h"

namespace talemo {

// Service 0Bh sets the border only with BH = 0; any other BH selects a
// palette, which a text screen does not have, so nothing changes then.
void SetBorderColor(Platform& pc, int colour) {
  if ((colour & 0xFF00) != 0) return;
  pc.video().SetBorder(colour & 0xFF);
}

}  // namespace talemo
