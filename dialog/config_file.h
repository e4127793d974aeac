// TALOPTB: the configuration file TALEMO.CFG and the settings it holds.
#pragma once

#include <string>
#include <string_view>

#include "dialog/window.h"
#include "platform/platform.h"

namespace talemo {

enum class Charset { kCp437, kUtf8 };
enum class LineEnds { kCrLf, kLf };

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
  // Settings beyond the original list; their defaults are what the
  // programs always did.
  // CHARSET: the character set of the source file (UPD) that the builder
  // reads and the updater writes, and of the viewer's export.
  Charset CHARSET = Charset::kCp437;
  // LINE_ENDS: the line end that the updater and the viewer's export write.
  LineEnds LINE_ENDS = LineEnds::kCrLf;
  // Keys of our own, after the 31 above.
  std::string BOOKMARKS;  // in capitals; KEEP carries bookmarks over a build
  // SOUND=OFF silences the viewer's found and not-found signals.
  bool SOUND = true;
  // The starter's unpack cache, in MB (0 = no cache); 1024 when the file
  // does not set it, and then only the least the cache may hold: the
  // starter lets it grow with the machine (cache_mb_set false).
  int CACHE_MB = 1024;
  bool cache_mb_set = false;
  // SCREEN=FIT: the viewer's screen is the terminal's size instead of the
  // PC's 80 x 25 (SCREEN=80x25, the default).
  bool SCREEN_FIT = false;

  bool operator==(const ConfigSettings&) const = default;
};

// The values of CHARSET and LINE_ENDS (and of --charset), in any letter
// case: CP437 or UTF-8 (also UTF8); CRLF or LF. False for any other text.
[[nodiscard]] bool ParseCharset(std::string_view value, Charset* charset);
[[nodiscard]] bool ParseLineEnds(std::string_view value, LineEnds* line_ends);
// Which configuration file was read (ReadConfiguration's result), in words
// for a progress line or --help.
std::string ConfigurationFileWords(const std::string& file);
// The name that ReadConfiguration would read for `database_directory`.
std::string ConfigurationFile(Platform& pc, std::string_view database_directory = {});

// The bytes that end a line written with `line_ends`.
std::string_view LineEndOf(LineEnds line_ends);

// Reads TALEMO.CFG into `settings`: from the current directory, else from
// `database_directory` (the directory of the database the program works
// on; empty for none), else from the user's and the installed data
// directories. A missing file shows "TALEMO.CFG ?" and returns; a bad
// line (or a value that a setting added since does not know) shows the
// error window with `bad_line_message` and ends the program. Returns the
// name of the file read, empty when there was none.
std::string ReadConfiguration(Platform& pc, std::string_view bad_line_message,
                              ConfigSettings& settings, CellBuffer& cells,
                              std::string_view database_directory = {});

}  // namespace talemo
