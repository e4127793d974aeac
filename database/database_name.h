// The database name as the builder and the updater take it from their
// command line: the words of the tail joined by single blanks, leading
// blanks removed, a to z in capitals.
#pragma once

#include <string>
#include <vector>

namespace talemo {

std::string DatabaseNameOf(const std::vector<std::string>& words);

}  // namespace talemo
