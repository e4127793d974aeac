// The database name as the builder and the updater take it from their
// command line: the words of the tail joined by single blanks, leading
// blanks removed, a to z in capitals.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talemo {

std::string DatabaseNameOf(const std::vector<std::string>& words);

// An option with a value, "--name VALUE" or "--name=VALUE", at args[*i]:
// 1 when it is that option (its value in `value`, *i on the last word
// used), 0 when args[*i] is another word, -1 when the value is missing
// (`error` says so, naming `what` the value must be).
int OptionValue(const std::vector<std::string>& args, std::size_t* i, std::string_view name,
                std::string_view what, std::optional<std::string>* value, std::string* error);

// The directory part of a database name (up to its last / or \, that
// separator left off except for the root), empty for a name without one.
std::string DatabaseDirectory(std::string_view name);

}  // namespace talemo
