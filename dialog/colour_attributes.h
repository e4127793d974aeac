// MYATTR: a configuration colour pair as a text attribute.
#pragma once

namespace talemo {

// background x 16 + (foreground AND 15) + (foreground AND 16) x 8.
int MakeAttr(int foreground, int background);

}  // namespace talemo
