// Where the programs find their data files (message files, TALEMO.CFG):
// the current directory first, then the user's configuration directory,
// then the data directory that the programs were installed with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// The directories searched after the current one, in order:
// $XDG_CONFIG_HOME/talemo (else $HOME/.config/talemo), the installed data
// directory ($TALEMO_DATADIR when set), and share/talemo beside the
// programs' own directory.
std::vector<std::string> DataDirectories(Platform& pc);

// The installed data directories alone (DataDirectories without the
// user's configuration directory), in the same order.
std::vector<std::string> InstalledDataDirectories(Platform& pc);

// The name to open for the data file `name`: `name` itself when it exists
// in the current directory or nowhere else, else its path in the first
// directory that holds it: `database_directory` (the directory of the
// database a program works on; empty for none) before DataDirectories.
std::string FindDataFile(Platform& pc, std::string_view name,
                         std::string_view database_directory = {});

}  // namespace talemo
