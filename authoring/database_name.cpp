// Forming the database name from the words of a command tail, and the file
// names that messages show.
#include "authoring/database_name.h"

#include <array>

#include "platform/capitals.h"
#include "platform/cp437.h"

namespace talemo {

namespace {

// The files of a database that a user may name instead of the database.
constexpr std::array<std::string_view, 3> kNamingExtensions = {".UPD", ".NDX", ".DBC"};

// Where the file part of a name starts: after its last separator or drive.
std::size_t FilePartStart(std::string_view name) {
  const std::size_t cut = name.find_last_of("/\\:");
  return cut == std::string_view::npos ? 0 : cut + 1;
}

}  // namespace

DatabaseName DatabaseNameFrom(const std::vector<std::string>& words) {
  std::string tail;
  for (const std::string& word : words) {
    if (!tail.empty()) tail += ' ';
    tail += word;
  }
  const std::size_t start = tail.find_first_not_of(' ');
  tail = start == std::string::npos ? std::string() : tail.substr(start);
  for (std::string_view extension : kNamingExtensions) {
    // "X/.UPD" names no database: its file part would be empty.
    if (EndsWithNoCase(tail, extension) && tail.size() - extension.size() > FilePartStart(tail)) {
      tail.resize(tail.size() - extension.size());
      break;
    }
  }
  return DatabaseName{Capitals(tail), tail};
}

std::string DatabaseNameFault(const DatabaseName& name, std::string_view program) {
  if (name.dos.empty()) return "no database name (see " + std::string(program) + " --help)";
  if (name.dos.find_first_of("*?") != std::string::npos)
    return "a database name cannot hold * or ?";
  // The file services take NUL, with any extension, for the null device.
  const std::string file = name.dos.substr(FilePartStart(name.dos));
  if (file.substr(0, file.find('.')) == "NUL")
    return "NUL is the null device, which holds no file: it cannot name a database";
  return {};
}

std::string DatabaseNameOf(const std::vector<std::string>& words) {
  return DatabaseNameFrom(words).dos;
}

std::string ShownFileName(DosFiles& files, const DatabaseName& name, std::string_view extension) {
  const std::string dos = name.dos + std::string(extension);
  std::string file = dos.substr(FilePartStart(dos));
  // The host path ends in the file's own spelling when it exists.
  std::string host;
  if (files.HostPath(dos, &host) == 0 && !file.empty()) {
    const std::string own = host.substr(host.find_last_of('/') + 1);
    if (SameInCapitals(own, file)) file = own;
  }
  return ShownPath(name.typed.substr(0, FilePartStart(name.typed)) + file);
}

std::string ShownProblem(DosFiles& files, const DatabaseName& name, std::string_view problem) {
  const auto is_name_char = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$';
  };
  std::string out;
  std::size_t done = 0;
  const std::string stem = name.dos + ".";
  for (std::size_t at = problem.find(stem); !name.dos.empty() && at != std::string_view::npos;
       at = problem.find(stem, at + 1)) {
    if (at < done || (at > 0 && problem[at - 1] != ' ' && problem[at - 1] != '(')) continue;
    std::size_t end = at + stem.size();
    while (end < problem.size() && end - at - stem.size() < 3 && is_name_char(problem[end])) ++end;
    if (end == at + stem.size() || (end < problem.size() && is_name_char(problem[end]))) continue;
    out += ShownPath(problem.substr(done, at - done));
    out += ShownFileName(files, name,
                         problem.substr(at + name.dos.size(), end - at - name.dos.size()));
    done = end;
  }
  return out + ShownPath(problem.substr(done));
}

std::string ShownPath(std::string_view path) {
  std::string out;
  for (std::size_t i = 0; i < path.size();) {
    const auto byte = static_cast<uint8_t>(path[i]);
    const Utf8Char c = NextUtf8(path.substr(i));
    // C0 and C1 controls and DEL would act on the terminal; they show as
    // their glyphs, like a byte that is no UTF-8.
    if (c.length == 0 || c.cp < 0x20 || (c.cp >= 0x7F && c.cp < 0xA0)) {
      AppendUtf8(out, Cp437ToUnicode(byte));
      ++i;
      continue;
    }
    out.append(path.substr(i, c.length));
    i += c.length;
  }
  return out;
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
