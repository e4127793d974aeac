// TALEMO.TMP: its layout, its writer and its reader.
#include "dialog/startup_file.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "dialog/config_number.h"
#include "dialog/settings_table.h"

namespace talemo {

// A row left out would leave a number without its field, a row twice
// another without its place.
static_assert([] {
  for (std::size_t i = 0; i < kStartupNumbers; ++i) {
    if (kStartupNumberLayout[i].name.empty() || kStartupNumberLayout[i].field == nullptr) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (kStartupNumberLayout[j].field == kStartupNumberLayout[i].field) return false;
    }
  }
  return true;
}());

namespace {

// A NAME=VALUE line of the run rather than of a setting: its value as
// written (empty: no line) and how it is read back.
struct RunLine {
  std::string_view name;
  std::string (*value)(const StartupParams& params);
  void (*take)(StartupParams& params, const std::string& value);
};

// The lines in the order the file has always had them; a name without a
// value routine is the settings table's. The settings that travel as lines
// and are not listed follow, in the table's order.
constexpr std::array kLineLayout = {
    RunLine{"SOUND", nullptr, nullptr},
    RunLine{"TOPIC", [](const StartupParams& p) { return p.topic; },
            [](StartupParams& p, const std::string& v) { p.topic = v; }},
    RunLine{"ENTRY",
            [](const StartupParams& p) {
              return p.entry > 0 ? std::to_string(p.entry) : std::string();
            },
            [](StartupParams& p, const std::string& v) {
              p.entry = std::max(0, std::atoi(v.c_str()));
            }},
    RunLine{
        "LINE",
        [](const StartupParams& p) { return p.line > 1 ? std::to_string(p.line) : std::string(); },
        [](StartupParams& p, const std::string& v) { p.line = std::max(1, std::atoi(v.c_str())); }},
    RunLine{"PICK", [](const StartupParams& p) { return p.pick_title; },
            [](StartupParams& p, const std::string& v) { p.pick_title = v; }},
    RunLine{"START", [](const StartupParams& p) { return p.start_directory; },
            [](StartupParams& p, const std::string& v) { p.start_directory = v; }},
    RunLine{"CHARSET", nullptr, nullptr},
    RunLine{"LINE_ENDS", nullptr, nullptr},
    RunLine{"SCREEN", nullptr, nullptr},
};

const RunLine* FindLayoutLine(std::string_view name) {
  for (const RunLine& line : kLineLayout) {
    if (line.name == name) return &line;
  }
  return nullptr;
}

// A setting's line is written only when it differs from the default, so
// that a file for a viewer that knows none of them stays as it was.
std::string SettingLineValue(const Setting& setting, const ConfigSettings& settings) {
  const std::string value = setting.line_value(settings);
  return value == setting.line_value(ConfigSettings{}) ? std::string() : value;
}

// The value of a number field as the run time's number input reads it: an
// optional sign and the digits that follow; anything else ends it, so a
// field that is not a number reads as 0.
int NumberValue(std::string_view field) {
  std::size_t i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  long long value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  }
  return static_cast<int>(negative ? -value : value);
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over one line end (CR LF, LF or a lone CR) at `pos`.
void SkipLineEnd(std::string_view s, std::size_t& pos) {
  if (pos < s.size() && s[pos] == '\r') ++pos;
  if (pos < s.size() && s[pos] == '\n') ++pos;
}

// The next whole line from `pos` on, without its line end.
std::string NextLine(std::string_view s, std::size_t& pos) {
  std::size_t end = pos;
  while (end < s.size() && !IsLineEnd(s[end])) ++end;
  std::string line(s.substr(pos, end - pos));
  pos = end;
  SkipLineEnd(s, pos);
  return line;
}

// One NAME=VALUE line after the three texts. A name this viewer does not
// know belongs to a later starter and is passed over, and so is a
// setting's value that the setting does not know.
void TakeLine(const std::string& line, StartupParams& p) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  const std::string name = line.substr(0, equals);
  const std::string value = line.substr(equals + 1);
  if (const RunLine* run = FindLayoutLine(name); run != nullptr && run->take != nullptr) {
    run->take(p, value);
    return;
  }
  const Setting* setting = FindSetting(name);
  if (setting == nullptr || setting->viewer != ViewerPath::kLine) return;
  if (setting->accepts != nullptr && !setting->accepts(value)) return;
  setting->take(p.settings, value, ConfigNumber(value));
}

}  // namespace

ConfigSettings LineSettings(const ConfigSettings& settings) {
  ConfigSettings lines;
  for (const Setting& setting : SettingsTable()) {
    if (setting.viewer != ViewerPath::kLine) continue;
    const std::string value = setting.line_value(settings);
    setting.take(lines, value, ConfigNumber(value));
  }
  return lines;
}

std::string FormatStartupFile(const StartupParams& p) {
  std::string out;
  for (std::size_t i = 0; i < kStartupNumbers; ++i) {
    out += std::to_string(p.*kStartupNumberLayout[i].field);
    out += (i + 1 == kNumbersOnFirstLine || i + 1 == kStartupNumbers) ? "\r\n" : ",";
  }
  // A text line may not hold a line end of its own: it would shift the
  // lines after it.
  auto put_line = [&out](std::string_view line) {
    for (char c : line) {
      if (c != '\r' && c != '\n') out.push_back(c);
    }
    out += "\r\n";
  };
  for (const std::string* line : {&p.InfoLine1, &p.InfoLine2, &p.SaverCommand}) put_line(*line);
  auto put_named = [&put_line](std::string_view name, const std::string& value) {
    if (!value.empty()) put_line(std::string(name) + "=" + value);
  };
  for (const RunLine& line : kLineLayout) {
    put_named(line.name, line.value != nullptr
                             ? line.value(p)
                             : SettingLineValue(*FindSetting(line.name), p.settings));
  }
  for (const Setting& setting : SettingsTable()) {
    if (setting.viewer == ViewerPath::kLine && FindLayoutLine(setting.name) == nullptr) {
      put_named(setting.name, SettingLineValue(setting, p.settings));
    }
  }
  return out;
}

bool ParseStartupParams(std::string_view s, StartupParams& p) {
  std::size_t pos = 0;
  for (const StartupNumber& number : kStartupNumberLayout) {
    while (pos < s.size() && (s[pos] == ' ' || IsLineEnd(s[pos]))) ++pos;
    if (pos >= s.size()) return false;
    std::size_t end = pos;
    while (end < s.size() && s[end] != ',' && s[end] != ' ' && !IsLineEnd(s[end])) ++end;
    p.*number.field = NumberValue(s.substr(pos, end - pos));
    pos = end;
    // A number ended by blanks may still be followed by its comma or line
    // end; either belongs to this number, not to the next field.
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos < s.size() && s[pos] == ',') {
      ++pos;
    } else {
      SkipLineEnd(s, pos);
    }
  }
  p.InfoLine1 = NextLine(s, pos);
  p.InfoLine2 = NextLine(s, pos);
  p.SaverCommand = NextLine(s, pos);
  // 60 times a larger number would not even fit the idle countdown.
  p.IdleMinutes = IdleMinutesInRange(p.IdleMinutes);
  while (pos < s.size()) TakeLine(NextLine(s, pos), p);
  return true;
}

}  // namespace talemo
