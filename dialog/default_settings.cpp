// The values of the shipped configuration file, from the settings table.
#include "dialog/default_settings.h"

#include "dialog/config_number.h"
#include "dialog/settings_table.h"

namespace talemo {

ConfigSettings DefaultSettings() {
  ConfigSettings s;
  // The settings added since the original list are comments in the shipped
  // file: their defaults are ConfigSettings' own. A value checked against
  // the machine (EDITOR, SAVER, TMP_DEV) ships empty or NO and stays empty.
  for (const Setting& setting : SettingsTable().first(kOriginalSettings)) {
    const std::string value(setting.default_value);
    if (setting.take != nullptr) setting.take(s, value, ConfigNumber(value));
  }
  return s;
}

}  // namespace talemo
