// Auto-scroll (Alt-A): the window moves one line every AutoScrollSeconds
// seconds; "-" and "+" change the interval, any other key stops it.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// At kDocumentLevel the document steps while lines follow its page; in a
// nested window the nested window itself steps. The key that stops it is used up.
void AutoScroll(Viewer& v);

}  // namespace talemo
