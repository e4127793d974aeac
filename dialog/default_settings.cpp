// The values of the shipped configuration file.
#include "dialog/default_settings.h"

namespace talemo {

// Assigns the keys listed here on a fresh ConfigSettings and returns it by value; a key that is
// not assigned, such as SAVER, keeps the initial value its struct gives it.
ConfigSettings DefaultSettings() {
  ConfigSettings s;
  s.SCROLL_SPEED = 2;
  s.F_IDX = 15, s.B_IDX = 1, s.F_TDX = 11, s.B_TDX = 1, s.F_REV = 0, s.B_REV = 3;
  s.F_BOT = 0, s.B_BOT = 7, s.F_DBW = 15, s.B_DBW = 1, s.F_DOC = 15, s.B_DOC = 1;
  s.F_FND = 14, s.F_ASK = 15, s.B_ASK = 3, s.F_COM = 11, s.F_HIG = 14;
  s.SORT = 1;
  s.SKD_LFT = 174, s.SKD_RGT = 175, s.TKD_LFT = 16, s.TKD_RGT = 17;
  s.IDLE = 5;
  s.M_AND = 0x77FF, s.M_OR = 0x7700;
  return s;
}

}  // namespace talemo
