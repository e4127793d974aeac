// The real process environment.
#include <unistd.h>

#include <cstdlib>

#include "platform/environment.h"

namespace talemo {

// Gives access to the variables of the running process, where an unset one is nullopt and an empty
// one an empty string, and finds the directory its executable lies in.
std::optional<std::string> HostEnvironment::Get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void HostEnvironment::Set(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

std::string HostEnvironment::ProgramDirectory() const {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  // readlink writes no ending 0, so n sets the length.
  std::string p(path, static_cast<std::size_t>(n));
  auto slash = p.rfind('/');
  return slash == std::string::npos ? std::string{} : p.substr(0, slash);
}

}  // namespace talemo
