// MYATTR: colour pairs of the configuration as text attributes.
#include "dialog/colour_attributes.h"

namespace talemo {

// Foreground 16..31 means blinking: bit 4 of the colour moves to bit 7.
int MakeAttr(int foreground, int background) {
  return background * 16 + (foreground & 15) + (foreground & 16) * 8;
}

}  // namespace talemo
