// TALOPTB: reading TALEMO.CFG into the caller's settings.
#include "dialog/config_file.h"

#include <array>
#include <functional>

#include "dialog/config_number.h"
#include "dialog/data_files.h"
#include "dialog/file_notice.h"
#include "dialog/text_lines.h"
#include "dialog/window.h"
#include "platform/byte_order_mark.h"
#include "platform/capitals.h"
#include "platform/dos_files.h"
#include "primitives/adapter_cursor.h"
#include "primitives/disk_tests.h"
#include "primitives/video_output.h"

namespace talemo {
namespace {

constexpr std::string_view kConfigFile = "TALEMO.CFG";
constexpr uint32_t kLeastWorkSpace = 100000;  // bytes a TMP_DEV drive must have free

// The whole command line when its program word (up to the first blank)
// names an existing file, else empty. The word is taken as a file name, not
// searched along the path, and a wildcard names no program.
std::string ExistingCommand(Platform& pc, const std::string& value) {
  const std::string word = value.substr(0, value.find(' '));
  if (word.find_first_of("*?") != std::string::npos) return {};
  return FileExists(pc, word) ? value : std::string();
}

using Store = std::function<void(Platform&, ConfigSettings&, const std::string& value, int number)>;

struct Key {
  std::string_view name;
  Store store;
  // For the settings added since the original list: the values that mean
  // something; any other value is a line that cannot be understood, never
  // a silent default.
  std::function<bool(const std::string& value)> accepts = nullptr;
};

bool OnOrOff(const std::string& value) {
  return Capitals(value) == "ON" || Capitals(value) == "OFF";
}

// Digits, then nothing or a blank and a remark, as the shipped file writes
// its numbers.
bool Megabytes(const std::string& value) {
  const std::size_t digits = value.find_first_not_of("0123456789");
  return digits != 0 && (digits == std::string::npos || value[digits] == ' ');
}

Store Number(int ConfigSettings::*field) {
  return
      [field](Platform&, ConfigSettings& s, const std::string&, int number) { s.*field = number; };
}

// The 31 keys of the original list, then the settings added since.
constexpr std::size_t kKeyCount = 37;

// The keys in their fixed order, each with how its value is taken.
const std::array<Key, kKeyCount>& Keys() {
  static const std::
      array<Key, kKeyCount>
          keys =
              {
                  {
                      {"SCROLL_SPEED", Number(&ConfigSettings::SCROLL_SPEED)},
                      {"F_IDX", Number(&ConfigSettings::F_IDX)},
                      {"B_IDX", Number(&ConfigSettings::B_IDX)},
                      {"F_TDX", Number(&ConfigSettings::F_TDX)},
                      {"B_TDX", Number(&ConfigSettings::B_TDX)},
                      {"F_REV", Number(&ConfigSettings::F_REV)},
                      {"B_REV", Number(&ConfigSettings::B_REV)},
                      {"F_BOT", Number(&ConfigSettings::F_BOT)},
                      {"B_BOT", Number(&ConfigSettings::B_BOT)},
                      {"F_DBW", Number(&ConfigSettings::F_DBW)},
                      {"B_DBW", Number(&ConfigSettings::B_DBW)},
                      {"F_DOC", Number(&ConfigSettings::F_DOC)},
                      {"B_DOC", Number(&ConfigSettings::B_DOC)},
                      {"F_FND", Number(&ConfigSettings::F_FND)},
                      {"F_ASK", Number(&ConfigSettings::F_ASK)},
                      {"B_ASK", Number(&ConfigSettings::B_ASK)},
                      {"F_COM", Number(&ConfigSettings::F_COM)},
                      {"F_HIG", Number(&ConfigSettings::F_HIG)},
                      {"SORT",
                       [](Platform&, ConfigSettings& s, const std::string& v, int) {
                         if (v == "BYNAME") s.SORT = -1;
                         if (v == "NO") s.SORT = 1;
                       }},
                      {"WDW_END", [](Platform&, ConfigSettings& s, const std::string& v,
                                     int) { s.WDW_END = v; }},
                      {"SKD_LFT", Number(&ConfigSettings::SKD_LFT)},
                      {"SKD_RGT", Number(&ConfigSettings::SKD_RGT)},
                      {"TKD_LFT", Number(&ConfigSettings::TKD_LFT)},
                      {"TKD_RGT", Number(&ConfigSettings::TKD_RGT)},
                      {"EDITOR", [](Platform& pc, ConfigSettings& s, const std::string& v,
                                    int) { s.EDITOR = ExistingCommand(pc, v); }},
                      {"COMPRESSION", [](Platform&, ConfigSettings& s, const std::string& v,
                                         int) { s.COMPRESSION = Capitals(v.substr(0, 2)); }},
                      {"TMP_DEV",
                       [](Platform& pc, ConfigSettings& s, const std::string& v, int) {
                         s.TMP_DEV.clear();
                         if (Capitals(v) == "NO") return;
                         const std::string drive = Capitals(v.substr(0, 1));
                         if (DiskFree(pc, drive) >= kLeastWorkSpace) s.TMP_DEV = drive + ":\\";
                       }},
                      {"IDLE",
                       [](Platform&, ConfigSettings& s, const std::string&, int number) {
                         s.IDLE = number > 60 ? 60 : number < 0 ? 5 : number;
                       }},
                      {"SAVER", [](Platform& pc, ConfigSettings& s, const std::string& v,
                                   int) { s.SAVER = ExistingCommand(pc, v); }},
                      {"M_AND", Number(&ConfigSettings::M_AND)},
                      {"M_OR", Number(&ConfigSettings::M_OR)},
                      {"BOOKMARKS", [](Platform&, ConfigSettings& s, const std::string& v,
                                       int) { s.BOOKMARKS = Capitals(v); }},
                      {"SOUND",
                       [](Platform&, ConfigSettings& s, const std::string& v, int) {
                         s.SOUND = Capitals(v) == "ON";
                       },
                       OnOrOff},
                      {"SCREEN",
                       [](Platform&, ConfigSettings& s, const std::string& v, int) {
                         s.SCREEN_FIT = Capitals(v) == "FIT";
                       },
                       [](const std::string& v) {
                         return Capitals(v) == "FIT" || Capitals(v) == "80X25";
                       }},
                      {"CACHE_MB",
                       [](Platform&, ConfigSettings& s, const std::string&, int number) {
                         s.CACHE_MB = number;
                         s.cache_mb_set = true;
                       },
                       Megabytes},
                      {"CHARSET",
                       [](Platform&, ConfigSettings& s, const std::string& v, int) {
                         (void)ParseCharset(v, &s.CHARSET);
                       },
                       [](const std::string& v) {
                         Charset c;
                         return ParseCharset(v, &c);
                       }},
                      {"LINE_ENDS",
                       [](Platform&, ConfigSettings& s, const std::string& v, int) {
                         (void)ParseLineEnds(v, &s.LINE_ENDS);
                       },
                       [](const std::string& v) {
                         LineEnds e;
                         return ParseLineEnds(v, &e);
                       }},
                  }};
  return keys;
}

const Key* FindKey(const std::string& name) {
  for (const Key& key : Keys()) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

// The error window on rows 1 to 3 with the caller's message centred on row
// 2; the program ends with a non-zero status.
[[noreturn]] void EndOnBadLine(Platform& pc, std::string_view bad_line_message, CellBuffer& cells,
                               int line_number, const std::string& line) {
  ClearScreen(pc);
  std::string no_title;
  DrawWindow(pc, /*top=*/1, /*left=*/1, /*bottom=*/3, /*right=*/80, /*fill_attribute=*/95,
             /*frame_style=*/frame::kRepeat, /*frame_attribute=*/0, /*fill_character=*/0, no_title,
             /*title_attribute=*/0, /*shadow=*/0, /*shadow_attribute=*/0, cells);
  PrintAt(pc, bad_line_message, 2, 40 - static_cast<int>(bad_line_message.size()) / 2, 110);
  CursorAt(pc, 5, 1);
  if (!pc.Interactive()) {
    pc.Report(std::string(kConfigFile) + ": line " + std::to_string(line_number) +
              " is not a known key = value: \"" + ReportText(line) + "\"");
  }
  pc.Exit(1);
}

}  // namespace

bool ParseCharset(std::string_view value, Charset* charset) {
  const std::string v = Capitals(value);
  if (v == "CP437") {
    *charset = Charset::kCp437;
  } else if (v == "UTF-8" || v == "UTF8") {
    *charset = Charset::kUtf8;
  } else {
    return false;
  }
  return true;
}

bool ParseLineEnds(std::string_view value, LineEnds* line_ends) {
  const std::string v = Capitals(value);
  if (v == "CRLF") {
    *line_ends = LineEnds::kCrLf;
  } else if (v == "LF") {
    *line_ends = LineEnds::kLf;
  } else {
    return false;
  }
  return true;
}

std::string ConfigurationFileWords(const std::string& file) {
  if (file.empty()) return "no TALEMO.CFG found, default settings";
  if (file.find('/') == std::string::npos) return file + " (the current directory)";
  return file;
}

std::string ConfigurationFile(Platform& pc, std::string_view database_directory) {
  const std::string file = FindDataFile(pc, kConfigFile, database_directory);
  return HostFileExists(pc, file) ? file : std::string();
}

std::string_view LineEndOf(LineEnds line_ends) {
  return line_ends == LineEnds::kLf ? "\n" : "\r\n";
}

std::string ReadConfiguration(Platform& pc, std::string_view bad_line_message,
                              ConfigSettings& settings, CellBuffer& cells,
                              std::string_view database_directory) {
  // The current directory first, then the database's own, then the user's
  // and the installed data.
  std::string file = FindDataFile(pc, kConfigFile, database_directory);
  if (!HostFileExists(pc, file)) {
    ShowMissingFileNotice(pc, kConfigFile, "configuration file not found, default settings used");
    return {};
  }
  std::string content;
  if (ReadWholeFile(pc.files(), file, &content) != 0) {
    ShowMissingFileNotice(pc, kConfigFile,
                          "configuration file cannot be read, default settings used");
    return {};
  }
  int line_number = 0;
  // An editor's byte-order mark is no part of the first line.
  for (const std::string& line : SplitTextLines(WithoutByteOrderMark(content))) {
    ++line_number;
    if (line.empty() || line[0] == '\'') continue;
    const std::size_t equals = line.find('=');
    const Key* key =
        equals == std::string::npos ? nullptr : FindKey(Capitals(line.substr(0, equals)));
    if (key == nullptr) EndOnBadLine(pc, bad_line_message, cells, line_number, line);
    const std::string value = line.substr(equals + 1);
    if (key->accepts && !key->accepts(value)) {
      EndOnBadLine(pc, bad_line_message, cells, line_number, line);
    }
    key->store(pc, settings, value, ConfigNumber(value));
  }
  return file;
}

}  // namespace talemo
