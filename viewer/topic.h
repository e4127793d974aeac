// A topic given on the command line (TALEMO NAME TOPIC, as `man chmod`):
// the entry it names opens at once.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// The entry for `topic`, in this order: the first whose title in capitals
// equals it in capitals, the first whose title starts with it, the entry
// that holds the anchor whose KeyText is its KeyText. 0 when none; then
// `anchor` is left empty, else it holds the anchor of the third kind.
int TopicEntry(Viewer& v, std::string_view topic, std::optional<KeyRecord>& anchor);

// Called once the list is drawn, with the start-up parameters' Topic: opens
// the entry's document (and the anchor's window over it) and returns when
// it is closed. Without a match the list stays, with the topic as the
// title-search text (F2 looks on) and the not-found signal.
void OpenTopic(Viewer& v);

}  // namespace talemo
