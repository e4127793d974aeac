// A topic given on the command line (TALEMO NAME TOPIC, as `man chmod`):
// the entry it names opens at once; or the entry of a line, or a choice
// among entries of several databases.
#pragma once

#include <functional>

#include "viewer/viewer_state.h"

namespace talemo {

// The entry for `topic`, in this order: the first whose title in capitals
// equals it in capitals, the first whose title starts with it, the entry
// that holds the anchor whose KeyText is its KeyText. 0 when none; then
// `anchor` is left empty, else it holds the anchor of the third kind.
int TopicEntry(Platform& pc, const ViewerDatabase& db, std::string_view topic,
               std::optional<KeyRecord>& anchor);

// Called once the list is drawn, with the start-up parameters' Entry:
// opens that entry's document with its Line at the top of the page, and
// returns when it is closed. Else with the Topic: opens
// the entry's document (and the anchor's window over it) and returns when
// it is closed. Without a match the list stays, with the topic as the
// title-search text (F2 looks on) and the not-found signal.
void OpenTopic(Viewer& v);

// With the start-up parameters' PICK title (TALEMO TOPIC, when the topic
// names entries of several databases): the rows of PICK.LST beside
// TALEMO.TMP in a pick window; the row chosen (0 for none) goes into
// PICK.ANS there, for the starter. True when the viewer was started for
// that alone and ends now. `redraw_below` draws the list under it anew when
// the screen's size changes meanwhile (RunPickWindow).
bool PickAtStart(Platform& pc, const RunSettings& run, WindowStack& windows,
                 const std::function<void()>& redraw_below = nullptr);

}  // namespace talemo
