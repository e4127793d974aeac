// TALOPTB: the configuration file TALEMO.CFG, and the idle time-out that
// starts the screen saver from a key loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialog/talopt.h"
#include "dialog/talwdw.h"
#include "platform/platform.h"

namespace talemo {

// One field per configuration key, in the keys' order.
struct ConfigSettings {
  int SCROLL_SPEED = 0;
  int F_IDX = 0, B_IDX = 0, F_TDX = 0, B_TDX = 0, F_REV = 0, B_REV = 0, F_BOT = 0, B_BOT = 0;
  int F_DBW = 0, B_DBW = 0, F_DOC = 0, B_DOC = 0, F_FND = 0, F_ASK = 0, B_ASK = 0, F_COM = 0;
  int F_HIG = 0;
  int SORT = 0;
  std::string WDW_END;
  int SKD_LFT = 0, SKD_RGT = 0, TKD_LFT = 0, TKD_RGT = 0;
  std::string EDITOR;
  std::string COMPRESSION;
  std::string TMP_DEV;
  int IDLE = 0;
  std::string SAVER;
  int M_AND = 0, M_OR = 0;
  // Keys of our own, after the 31 above.
  std::string BOOKMARKS;  // in capitals; KEEP carries bookmarks over a build
  // SOUND=OFF silences the viewer's found and not-found signals.
  bool SOUND = true;
  // The starter's unpack cache, in MB (0 = no cache); 1024 when the file
  // does not set it.
  int CACHE_MB = 1024;
};

// Reads TALEMO.CFG from the current directory into `settings`. A missing
// file shows "TALEMO.CFG ?" and returns; a bad line shows the error window
// with `bad_line_message` and ends the program.
void ReadConfiguration(Platform& pc, std::string_view bad_line_message, ConfigSettings& settings,
                       CellBuffer& cells);

// Called after every empty keyboard poll: counts idle seconds and runs the
// screen saver when the idle time is used up.
void IdleTick(Platform& pc, ScreenStack& stack, int& depth, int& LastSecond,
              const std::string& SaverCommand, int IdleMinutes, int& IdleCountdown,
              int BorderColour, int mouse_flag);

}  // namespace talemo
