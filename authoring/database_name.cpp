// Forming the database name from the words of a command tail.
#include "authoring/database_name.h"

namespace talemo {

// Turns command words into a database name, picks out options that carry a value, and splits off a
// directory; the functions share no state. Here a separator is added only once the tail has text,
// so empty leading words leave no blanks.
std::string DatabaseNameOf(const std::vector<std::string>& words) {
  std::string tail;
  for (const std::string& word : words) {
    if (!tail.empty()) tail += ' ';
    tail += word;
  }
  std::size_t start = tail.find_first_not_of(' ');
  tail = start == std::string::npos ? std::string() : tail.substr(start);
  for (char& c : tail)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return tail;
}

int OptionValue(const std::vector<std::string>& args, std::size_t* i, std::string_view name,
                std::string_view what, std::optional<std::string>* value, std::string* error) {
  const std::string& a = args[*i];
  if (a == name) {
    if (*i + 1 >= args.size()) {
      *error = std::string(name) + " needs " + std::string(what);
      return -1;
    }
    *value = args[++*i];
    return 1;
  }
  // The '=' test keeps "--out" from matching "--output=x"; "--out=" is accepted with an empty
  // value.
  if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
    *value = a.substr(name.size() + 1);
    return 1;
  }
  return 0;
}

std::string DatabaseDirectory(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash == std::string_view::npos) return {};
  // "/A" gives "/", while "DATA/A" gives "DATA".
  return std::string(name.substr(0, slash == 0 ? 1 : slash));
}

}  // namespace talemo
