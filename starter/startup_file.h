// TALEMO.TMP, the viewer's start-up parameter file, made from the
// configuration: 26 numbers (6 on line 1, 20 on line 2) and three text
// lines, CR LF. Lines of the form NAME=VALUE may follow (SOUND, TOPIC,
// ENTRY, LINE, PICK, START, CHARSET and LINE_ENDS of the export, and
// SCREEN), each only when it differs from what the viewer always did; a
// viewer that knows none of them reads the file as before.
#pragma once

#include <array>
#include <string>

#include "dialog/config_file.h"
#include "dialog/default_settings.h"

namespace talemo {

struct StartupValues {
  std::array<int, 26> numbers{};
  std::string InfoLine1;
  std::string InfoLine2;
  std::string SaverCommand;
  bool sound = true;            // SOUND=OFF in TALEMO.CFG: no signals
  std::string topic;            // the entry to open at once; empty for none
  std::string start_directory;  // where the user started TALEMO (host path)
  bool export_utf8 = false;     // CHARSET=UTF-8: the export is written in UTF-8
  bool export_lf = false;       // LINE_ENDS=LF: the export's lines end with LF
  int entry = 0;                // ENTRY=: the entry to open at once (0 for none)
  int line = 0;                 // LINE=: its line at the top of the page
  std::string pick_title;       // PICK=: a window of PICK.LST's rows to choose from
  bool fit_screen = false;      // SCREEN=FIT (or TALEMO --fit): the terminal's size
};

// The start-up values from the configuration (the colour pairs of each
// viewer attribute are listed in man/talemo.5), the database's description
// and its name and number of entries.
StartupValues MakeStartupValues(const ConfigSettings& settings, std::string_view description,
                                std::string_view database_name, int entry_count);

// The file's bytes.
std::string FormatStartupFile(const StartupValues& values);

}  // namespace talemo
