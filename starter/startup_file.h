// The viewer's start-up parameters made from the configuration; the file
// TALEMO.TMP that carries them is dialog/startup_file.h's.
#pragma once

#include <string_view>

#include "dialog/config_file.h"
#include "dialog/default_settings.h"
#include "dialog/startup_file.h"

namespace talemo {

// The start-up parameters from the configuration (the colour pairs of each
// viewer attribute are listed in man/talemo.5), the database's description
// and its name and number of entries.
StartupParams MakeStartupParams(const ConfigSettings& settings, std::string_view description,
                                std::string_view database_name, int entry_count);

}  // namespace talemo
