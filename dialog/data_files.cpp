// Finding data files beyond the current directory.
#include "dialog/data_files.h"

#include "primitives/critical_guard.h"
#include "primitives/disk_tests.h"

#ifndef TALEMO_DATADIR
#define TALEMO_DATADIR "/usr/local/share/talemo"
#endif

namespace talemo {

std::vector<std::string> DataDirectories(Platform& pc) {
  std::vector<std::string> dirs;
  Environment& env = pc.environment();
  if (auto xdg = env.Get("XDG_CONFIG_HOME"); xdg && !xdg->empty()) {
    dirs.push_back(*xdg + "/talemo");
  } else if (auto home = env.Get("HOME"); home && !home->empty()) {
    dirs.push_back(*home + "/.config/talemo");
  }
  for (std::string& dir : InstalledDataDirectories(pc)) dirs.push_back(std::move(dir));
  return dirs;
}

std::vector<std::string> InstalledDataDirectories(Platform& pc) {
  std::vector<std::string> dirs;
  Environment& env = pc.environment();
  // TALEMO_DATADIR in the environment replaces the installed directory,
  // for relocated installations and hermetic tests; empty means none of the
  // installed places, share/talemo beside the programs included (a build
  // without a TALEMO.CFG of its own must not take the installed markers).
  if (auto data = env.Get("TALEMO_DATADIR")) {
    if (data->empty()) return dirs;
    dirs.push_back(*data);
  } else {
    dirs.emplace_back(TALEMO_DATADIR);
  }
  if (std::string own = pc.environment().ProgramDirectory(); !own.empty()) {
    dirs.push_back(own + "/../share/talemo");
  }
  return dirs;
}

std::string FindDataFile(Platform& pc, std::string_view name, std::string_view database_directory) {
  // FileExists would record its failures in LastError; the search must
  // leave the caller's error state as it was.
  int saved = LastError(pc);
  std::string found(name);
  if (!FileExists(pc, name)) {
    std::vector<std::string> dirs = DataDirectories(pc);
    if (!database_directory.empty()) dirs.insert(dirs.begin(), std::string(database_directory));
    for (const std::string& dir : dirs) {
      std::string candidate = dir + "/" + std::string(name);
      if (HostFileExists(pc, candidate)) {
        found = candidate;
        break;
      }
    }
  }
  SetLastError(pc, saved);
  return found;
}

}  // namespace talemo
