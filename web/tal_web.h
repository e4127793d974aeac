// TAL_WEB: writes the database NAME as a static web site into a directory.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// Exit statuses of TAL_WEB.
namespace web_status {
constexpr int kWritten = 0;
constexpr int kBadInput = 1;     // bad command line, or a database missing or unreadable
constexpr int kWriteFailed = 2;  // a file could not be written, or was refused without --force
}  // namespace web_status

int TalWebMain(Platform& pc, const std::vector<std::string>& args);

}  // namespace talemo
