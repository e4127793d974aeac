// Auto-scroll (Alt-A): the window moves one line every AutoScrollSeconds
// seconds; "-" and "+" change the interval, any other key stops it.
#pragma once

#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/list_state.h"
#include "viewer/nested_levels.h"
#include "viewer/run_settings.h"
#include "viewer/searches.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// At kDocumentLevel the document steps while lines follow its page; in a
// nested window the nested window itself steps. The key that stops it is used up.
void AutoScroll(Platform& pc, RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
                const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search);

}  // namespace talemo
