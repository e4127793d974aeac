// The texts of the messages appended to TAL_OVL.MSG for the keys added to
// the viewer: the file's line when it has one, else built-in English, so
// that a message file of 30 lines, as it always was, still serves.
#pragma once

#include <string>

#include "dialog/message_table.h"
#include "viewer/run_settings.h"

namespace talemo {

// Message `n` (msg::kFirstAdded to msg::kCount) of the file, or its English
// when the file's line is missing or empty.
std::string AddedMessage(const MessageTable& messages, int n);

}  // namespace talemo
