// The settings of TALEMO.CFG, one row each: the configuration reader takes
// its keys from here, TALEMO.TMP its NAME=VALUE lines, and the tests hold
// the shipped TALEMO.CFG and the manual's settings list against it. A new
// setting is one row (and a field of ConfigSettings) plus its use.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dialog/config_file.h"
#include "platform/platform.h"

namespace talemo {

// The kind of a setting's value: a number (the configuration's numeric
// reading), one of a few words, or a text.
enum class SettingType { kNumber, kWord, kText };

// How a setting reaches the viewer, which reads no TALEMO.CFG: not at all,
// inside one of TALEMO.TMP's 26 numbers or three texts (the starter makes
// them from it), or as a NAME=VALUE line of its own after them, written
// only when its value differs from the default.
enum class ViewerPath { kNone, kFixedLayout, kLine };

struct Setting {
  std::string_view name;
  SettingType type;
  // The value the shipped TALEMO.CFG gives; a setting added since the
  // original list is a comment there, and this is what no line means.
  std::string_view default_value;
  // The manual's words for the default where the value alone would mislead
  // (a default that depends on the machine); empty: the value, or "none".
  std::string_view default_note;
  // The values that mean something, in words for the manual.
  std::string_view range;
  // How the value is taken: `take` alone, or `take_on_host` for a value
  // that is checked against the machine (a program file, free space).
  void (*take)(ConfigSettings& settings, const std::string& value, int number);
  void (*take_on_host)(Platform& pc, ConfigSettings& settings, const std::string& value);
  // For the settings added since the original list: the values that mean
  // something; any other value is a line that cannot be understood, never
  // a silent default. Null: every value is taken.
  bool (*accepts)(const std::string& value);
  ViewerPath viewer;
  // For a kLine setting: its value as the line writes it, which `take`
  // reads back.
  std::string (*line_value)(const ConfigSettings& settings);
  // One line for the manual: what the setting does.
  std::string_view help;
};

// The original keys come first, in their fixed order, then the settings
// added since.
constexpr std::size_t kOriginalSettings = 31;
std::span<const Setting> SettingsTable();

// The row of `name` (exactly so, in capitals); null for none.
const Setting* FindSetting(std::string_view name);

// Stores `value` as the row says.
void TakeSetting(Platform& pc, const Setting& setting, ConfigSettings& settings,
                 const std::string& value);

// What reading `value` into `settings` (already done) passed over without
// effect or cut, in words for a warning; empty when the value was taken as
// written.
std::string SettingWarning(const Setting& setting, const std::string& value,
                           const ConfigSettings& settings);

// IDLE's minutes as every program takes them: above an hour is an hour, a
// value below 0 is 5.
int IdleMinutesInRange(int minutes);

}  // namespace talemo
