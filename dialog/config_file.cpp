// TALOPTB: reading TALEMO.CFG into the caller's settings.
#include "dialog/config_file.h"

#include "dialog/data_files.h"
#include "dialog/file_notice.h"
#include "dialog/settings_table.h"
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
  const std::string_view text = WithoutByteOrderMark(content);
  for (const std::string& line : SplitTextLines(text)) {
    ++line_number;
    if (line.empty() || line[0] == '\'') continue;
    const std::size_t equals = line.find('=');
    const Setting* setting =
        equals == std::string::npos ? nullptr : FindSetting(Capitals(line.substr(0, equals)));
    if (setting == nullptr) EndOnBadLine(pc, bad_line_message, cells, line_number, line);
    const std::string value = line.substr(equals + 1);
    if (setting->accepts != nullptr && !setting->accepts(value)) {
      EndOnBadLine(pc, bad_line_message, cells, line_number, line);
    }
    TakeSetting(pc, *setting, settings, value);
    // A value passed over or cut is told, in the compilers' form, before
    // any screen is drawn.
    const std::string warning = SettingWarning(*setting, value, settings);
    if (!warning.empty()) pc.Report(LineWarning(file, line_number, warning));
  }
  if (const int end_mark = EndMarkLineBeforeText(text); end_mark != 0) {
    pc.Report(LineWarning(file, end_mark, kEndMarkWarning));
  }
  return file;
}

}  // namespace talemo
