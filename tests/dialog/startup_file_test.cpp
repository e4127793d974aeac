// TALEMO.TMP's writer and reader against each other, and the settings that
// travel as lines read the way TALEMO.CFG reads them.
#include "dialog/startup_file.h"

#include <gtest/gtest.h>

#include "dialog/settings_table.h"

namespace talemo {
namespace {

std::string Numbers() {
  std::string text;
  for (int i = 1; i <= 26; ++i) text += std::to_string(i) + (i == 6 || i == 26 ? "\r\n" : ",");
  return text;
}

TEST(StartupFileTest, TheNumbersGoWhereTheLayoutSaysAndComeBack) {
  StartupParams p;
  int n = 0;
  for (const StartupNumber& number : kStartupNumberLayout) p.*number.field = ++n * 3;
  p.IdleMinutes = 7;
  p.InfoLine1 = "one";
  p.SaverCommand = "SAVER /X";
  const std::string file = FormatStartupFile(p);
  EXPECT_TRUE(file.starts_with("3,6,9,7,15,18\r\n21,24,")) << file;
  EXPECT_TRUE(file.ends_with(",75,78\r\none\r\n\r\nSAVER /X\r\n")) << file;
  StartupParams read;
  ASSERT_TRUE(ParseStartupParams(file, read));
  EXPECT_EQ(read, p);
  EXPECT_EQ(read.LinkCloseChar, 78);
}

TEST(StartupFileTest, LinesAfterTheTextsAreReadByName) {
  struct Case {
    std::string line;
    std::function<bool(const StartupParams&)> holds;
  };
  const Case cases[] = {
      {"SOUND=OFF", [](const StartupParams& p) { return !p.settings.SOUND; }},
      // A setting's line reads as its TALEMO.CFG line does.
      {"SOUND=off", [](const StartupParams& p) { return !p.settings.SOUND; }},
      {"CHARSET=utf8", [](const StartupParams& p) { return p.settings.CHARSET == Charset::kUtf8; }},
      {"LINE_ENDS=LF",
       [](const StartupParams& p) { return p.settings.LINE_ENDS == LineEnds::kLf; }},
      {"SCREEN=FIT", [](const StartupParams& p) { return p.settings.SCREEN_FIT; }},
      // A value the setting does not know leaves its default.
      {"SOUND=MAYBE", [](const StartupParams& p) { return p.settings.SOUND; }},
      {"SCREEN=WIDE", [](const StartupParams& p) { return !p.settings.SCREEN_FIT; }},
      // A setting that does not travel as a line is no business of the file.
      {"EDITOR=/bin/vi", [](const StartupParams& p) { return p.settings.EDITOR.empty(); }},
      {"IDLE=9", [](const StartupParams& p) { return p.settings.IDLE == 0; }},
      {"TOPIC=Sea map", [](const StartupParams& p) { return p.topic == "Sea map"; }},
      {"ENTRY=-2", [](const StartupParams& p) { return p.entry == 0; }},
      {"LINE=0", [](const StartupParams& p) { return p.line == 1; }},
      {"LINE=12", [](const StartupParams& p) { return p.line == 12; }},
      {"PICK=Choose", [](const StartupParams& p) { return p.pick_title == "Choose"; }},
      {"START=/a=b", [](const StartupParams& p) { return p.start_directory == "/a=b"; }},
      // A later starter's name, a line without "=", a name in small letters.
      {"LATER=1", [](const StartupParams& p) { return p == StartupParams{}; }},
      {"SOUND", [](const StartupParams& p) { return p.settings.SOUND; }},
      {"sound=OFF", [](const StartupParams& p) { return p.settings.SOUND; }},
  };
  for (const Case& c : cases) {
    StartupParams p;
    ASSERT_TRUE(ParseStartupParams(Numbers() + "\r\n\r\n\r\n" + c.line + "\r\n", p)) << c.line;
    for (const StartupNumber& number : kStartupNumberLayout) p.*number.field = 0;
    EXPECT_TRUE(c.holds(p)) << c.line;
  }
}

// Each setting that travels as a line is written only off its default, and
// what is written reads back as the value it came from.
TEST(StartupFileTest, EverySettingLineIsWrittenOffItsDefaultAndReadBack) {
  const std::string plain = FormatStartupFile(StartupParams{});
  for (const Setting& setting : SettingsTable()) {
    if (setting.viewer != ViewerPath::kLine) continue;
    SCOPED_TRACE(std::string(setting.name));
    ASSERT_NE(setting.take, nullptr);
    ASSERT_NE(setting.line_value, nullptr);
    EXPECT_EQ(setting.line_value(ConfigSettings{}), setting.default_value);
    // A value other than the default: the first word of its range that is
    // not the default, taken as TALEMO.CFG takes it.
    std::string other;
    for (std::string_view range = setting.range; !range.empty();) {
      const std::size_t blank = range.find(' ');
      const std::string word(range.substr(0, blank));
      if (word != setting.default_value && word != "or" && setting.accepts(word)) {
        other = word;
        break;
      }
      range = blank == std::string_view::npos ? std::string_view() : range.substr(blank + 1);
    }
    ASSERT_FALSE(other.empty()) << setting.range;
    StartupParams p;
    setting.take(p.settings, other, 0);
    const std::string file = FormatStartupFile(p);
    EXPECT_EQ(file,
              plain + std::string(setting.name) + "=" + setting.line_value(p.settings) + "\r\n");
    StartupParams read;
    ASSERT_TRUE(ParseStartupParams(file, read));
    EXPECT_EQ(read, p);
  }
}

TEST(StartupFileTest, IdleMinutesComeIntoRangeAsIdleDoes) {
  for (int minutes : {-3, 0, 5, 60, 61, 307190464}) {
    StartupParams p;
    p.IdleMinutes = minutes;
    StartupParams read;
    ASSERT_TRUE(ParseStartupParams(FormatStartupFile(p), read));
    EXPECT_EQ(read.IdleMinutes, IdleMinutesInRange(minutes)) << minutes;
  }
  EXPECT_EQ(IdleMinutesInRange(99), 60);
  EXPECT_EQ(IdleMinutesInRange(-3), 5);
  EXPECT_EQ(IdleMinutesInRange(0), 0);
}

}  // namespace
}  // namespace talemo
