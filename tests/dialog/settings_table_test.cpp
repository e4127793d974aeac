// The settings table against what is written from it by hand: the shipped
// TALEMO.CFG and the defaults the programs start from.
#include "dialog/settings_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "dialog/default_settings.h"
#include "dialog/text_lines.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SettingsTableTest, EachRowIsOneWholeSetting) {
  std::set<std::string_view> names;
  for (const Setting& setting : SettingsTable()) {
    SCOPED_TRACE(std::string(setting.name));
    EXPECT_TRUE(names.insert(setting.name).second) << "twice";
    EXPECT_EQ(FindSetting(setting.name), &setting);
    EXPECT_NE(setting.take == nullptr, setting.take_on_host == nullptr) << "one way to take it";
    // A line of TALEMO.TMP is read without the machine, checked, and
    // written back.
    EXPECT_EQ(setting.viewer == ViewerPath::kLine, setting.line_value != nullptr);
    if (setting.viewer == ViewerPath::kLine) {
      EXPECT_NE(setting.take, nullptr);
      EXPECT_NE(setting.accepts, nullptr);
    }
    EXPECT_FALSE(setting.range.empty());
    EXPECT_TRUE(setting.help.ends_with(".")) << setting.help;
  }
  EXPECT_EQ(FindSetting("idle"), nullptr) << "the reader puts the key in capitals first";
}

// The shipped file sets each setting of the original list to its default
// and shows each one added since as a comment at its default; it names no
// setting the table does not have.
TEST(SettingsTableTest, TheShippedFileGivesEverySettingAtItsDefault) {
  const std::string text = ReadSourceFile(TALEMO_DATA_DIR "/TALEMO.CFG");
  ASSERT_FALSE(text.empty());
  std::set<std::string> named;
  for (const std::string& line : SplitTextLines(text)) {
    std::string_view key = line;
    if (key.starts_with("' ")) key.remove_prefix(2);
    const std::size_t equals = key.find('=');
    if (equals == std::string_view::npos || equals == 0 ||
        key.substr(0, equals).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") !=
            std::string_view::npos) {
      continue;  // a comment in words
    }
    const std::string name(key.substr(0, equals));
    // An example in a comment ("WDW_END=@#$ would ...") sits inside a
    // sentence; a setting's own line is the line.
    if (line[0] == '\'' && FindSetting(name) != nullptr &&
        key.substr(equals + 1) != FindSetting(name)->default_value) {
      continue;
    }
    EXPECT_NE(FindSetting(name), nullptr) << line;
    EXPECT_TRUE(named.insert(name).second) << name << " twice";
  }
  std::size_t row = 0;
  for (const Setting& setting : SettingsTable()) {
    const std::string line = std::string(setting.name) + "=" + std::string(setting.default_value);
    const bool original = row++ < kOriginalSettings;
    EXPECT_EQ(text.find("\r\n" + line + "\r\n") != std::string::npos, original) << line;
    EXPECT_EQ(text.find("\r\n' " + line + "\r\n") != std::string::npos, !original) << line;
  }
}

// The settings a program starts from without a file are the shipped
// file's.
// The manual's settings list, between its two marks, as the table gives
// it: one item per setting in the table's order, "VALUES; default DEFAULT;
// MEANING." On a difference the message holds the whole list as it must
// read, to be put in place of the old one.
TEST(SettingsTableTest, TheManualListsEverySettingAsTheTableSays) {
  const std::string page = ReadSourceFile(TALEMO_MAN_DIR "/talemo.5");
  const std::string begin = ".\\\" BEGIN SETTINGS\n";
  const std::size_t from = page.find(begin);
  const std::size_t to = page.find(".\\\" END SETTINGS\n");
  ASSERT_NE(from, std::string::npos) << "talemo.5 has no settings list";
  ASSERT_NE(to, std::string::npos);
  std::string want;
  for (const Setting& setting : SettingsTable()) {
    std::string shown(setting.default_note);
    if (shown.empty()) shown = setting.default_value.empty() ? "none" : setting.default_value;
    want += ".TP\n.B " + std::string(setting.name) + "\n" + std::string(setting.range) +
            "; default " + shown + "; " + std::string(setting.help) + "\n";
  }
  const std::string got = page.substr(from + begin.size(), to - from - begin.size());
  EXPECT_EQ(got, want) << "talemo.5's settings list from the table:\n" << want;
}

class ShippedSettingsTest : public testing_support::WorkDirTest {};

TEST_F(ShippedSettingsTest, TheDefaultsAreTheShippedFilesSettings) {
  WriteHostFile("TALEMO.CFG", ReadSourceFile(TALEMO_DATA_DIR "/TALEMO.CFG"));
  ConfigSettings read;
  CellBuffer cells{};
  ASSERT_EQ(pc.Run([&](Platform& p) {
    (void)ReadConfiguration(p, "bad", read, cells);
    return 0;
  }),
            0);
  EXPECT_TRUE(read == DefaultSettings());
  EXPECT_EQ(read.WDW_END, "\xC4\xC4\xC4");
}

}  // namespace
}  // namespace talemo
