// The settings table of TALEMO.CFG.
#include "dialog/settings_table.h"

#include <array>

#include "dialog/config_number.h"
#include "dialog/file_notice.h"
#include "platform/capitals.h"
#include "primitives/disk_tests.h"

namespace talemo {
namespace {

// Shared by TMP_DEV's test in the table and by the text DriveWarning builds, so the figure a user
// reads is the one applied. A change here moves both.
constexpr uint32_t kLeastWorkSpace = 100000;  // bytes a TMP_DEV drive must have free

// The whole command line when its program word (up to the first blank)
// names an existing file, else empty. The word is taken as a file name, not
// searched along the path, and a wildcard names no program.
std::string ExistingCommand(Platform& pc, const std::string& value) {
  // With no blank in the value, find gives npos and substr takes the whole string, so a bare file
  // name works as well. For "C:\E.EXE /X" the file tested is "C:\E.EXE", while the caller gets the
  // full line back, arguments included. A path that itself contains a blank is cut at that blank.
  const std::string word = value.substr(0, value.find(' '));
  if (word.find_first_of("*?") != std::string::npos) return {};
  return FileExists(pc, word) ? value : std::string();
}

// The field is a template argument, so each instance is an ordinary function whose address fits
// the table's function column. The number arrives already converted by TakeSetting and is stored
// as it is: no range is applied here, and a character code of 300 reaches the field even though
// SettingWarning reports it.
template <int ConfigSettings::*field>
void TakeNumber(ConfigSettings& s, const std::string& /*value*/, int number) {
  s.*field = number;
}

// EDITOR and SAVER: kept only when the command names a program file.
template <std::string ConfigSettings::*field>
void TakeCommand(Platform& pc, ConfigSettings& s, const std::string& value) {
  // Assigned even when the result is empty, so a later line naming no existing file wipes a
  // command kept from an earlier one. SettingWarning reads that emptiness as the sign of a refused
  // command.
  s.*field = ExistingCommand(pc, value);
}

// Letter case is ignored, so "on" passes, but the whole value must match: "ON " with a trailing
// blank does not.
bool OnOrOff(const std::string& value) {
  return Capitals(value) == "ON" || Capitals(value) == "OFF";
}

// Digits, then nothing or a blank and a remark, as the shipped file writes
// its numbers.
bool Megabytes(const std::string& value) {
  // The index of the first character that is no digit, or npos when there is none. "1024 MB" gives
  // 4 and passes because a blank stands there; "1024MB" also gives 4 but fails on the M; "-5"
  // gives 0 and is refused at once. The npos test has to stay ahead of value[digits], which would
  // otherwise index far outside the string.
  const std::size_t digits = value.find_first_not_of("0123456789");
  return digits != 0 && (digits == std::string::npos || value[digits] == ' ');
}

// A number's warning: no number, one held to 16 bits, or IDLE's minutes
// (`idle`, null for another key) held to their range.
std::string NumberWarning(const std::string& line, const std::string& value, const int* idle) {
  // The value is read again from its text because the stored field no longer shows whether a
  // number was found or had to be held to the limits. At most one warning results, the first that
  // applies.
  const ConfigNumberReading reading = ReadConfigNumber(value);
  if (!reading.found) return line + " is not a number; taken as 0";
  if (reading.held) {
    return line + " lies beyond -32768 to 32767; taken as " + std::to_string(reading.number);
  }
  // Compares what was stored with what was written, so it holds only once the line has been taken.
  // IDLE=90 reads as 90 and is stored as 60, which gives "taken as 60"; IDLE=30 is stored
  // unchanged and passes in silence.
  if (idle != nullptr && *idle != reading.number) {
    return line + " lies outside 0 to 60; taken as " + std::to_string(*idle);
  }
  return {};
}

// TMP_DEV's warning: only the first character names the drive, so a
// folder after it (D:\TMP) is passed over; a drive short of room gives no
// drive at all. `taken` is the field as read.
std::string DriveWarning(const std::string& line, const std::string& value,
                         const std::string& taken) {
  // Tested before the first letter is looked at, as the table's function does; otherwise NO would
  // count as drive N followed by a stray "O".
  if (Capitals(value) == "NO") return {};
  // The size test guards the empty value, for which substr(1) would throw std::out_of_range.
  const std::string rest = value.size() > 1 ? value.substr(1) : std::string();
  const bool drive_alone = rest.empty() || rest == ":" || rest == ":\\";
  const std::string no_room = std::to_string(kLeastWorkSpace) + " bytes free";
  if (drive_alone) {
    // An empty field after a value other than NO means the drive failed the free-space test.
    if (!taken.empty()) return {};
    return line + " names no drive with " + no_room + "; the current directory is used";
  }
  std::string warning = line + " is taken as drive " + ReportText(Capitals(value.substr(0, 1))) +
                        ":\\ alone; \"" + ReportText(rest) + "\" is passed over";
  // Both troubles can meet in one line, so the lack of room is appended to the folder warning
  // instead of replacing it.
  if (taken.empty()) {
    warning += ", and the drive has not " + no_room + ": the current directory is used";
  }
  return warning;
}

// The four marking characters (their range says so): no byte of a source
// has a code beyond 0 to 255, so the builder would find no anchor or link
// at all.
std::string CharacterCodeWarning(const Setting& setting, const std::string& line,
                                 const std::string& value) {
  // The range text doubles as a key here: rewording "character code" in a table entry would
  // silently switch this check off for that entry.
  if (setting.range != "character code") return {};
  const int code = ConfigNumber(value);
  if (code >= 0 && code <= 255) return {};
  return line + " is no character code (0 to 255); no " +
         (setting.name.starts_with("TKD") ? "anchor" : "link") + " can be marked with it";
}

// One row per key, holding its default, its help text and the functions that take, check and show
// it. Each row fills exactly one of the two taking functions: the one with Platform where the disk
// must be consulted (EDITOR, TMP_DEV, SAVER), the plain one elsewhere. Rows marked
// ViewerPath::kLine also carry both a check and a function that gives the current value as text.
// Lambdas must stay without captures, or they would not convert to function pointers.
constexpr std::array kSettings = {
    Setting{"SCROLL_SPEED", SettingType::kNumber, "2", "", "seconds",
            TakeNumber<&ConfigSettings::SCROLL_SPEED>, nullptr, nullptr, ViewerPath::kFixedLayout,
            nullptr,
            "the seconds between two lines of auto-scroll (Alt-A in a document), at least 1."},
    Setting{"F_IDX", SettingType::kNumber, "15", "", "text colour",
            TakeNumber<&ConfigSettings::F_IDX>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the list window's frame, header and title."},
    Setting{"B_IDX", SettingType::kNumber, "1", "", "background",
            TakeNumber<&ConfigSettings::B_IDX>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the list window, and the screen border of the list, the builder and the updater."},
    Setting{"F_TDX", SettingType::kNumber, "11", "", "text colour",
            TakeNumber<&ConfigSettings::F_TDX>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the titles in the list."},
    Setting{"B_TDX", SettingType::kNumber, "1", "", "background",
            TakeNumber<&ConfigSettings::B_TDX>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the titles in the list."},
    Setting{"F_REV", SettingType::kNumber, "0", "", "text colour",
            TakeNumber<&ConfigSettings::F_REV>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the current entry and the selected link."},
    Setting{"B_REV", SettingType::kNumber, "3", "", "background",
            TakeNumber<&ConfigSettings::B_REV>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the current entry and the selected link."},
    Setting{"F_BOT", SettingType::kNumber, "0", "", "text colour",
            TakeNumber<&ConfigSettings::F_BOT>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the bottom bar and the boxes of the help screen."},
    Setting{"B_BOT", SettingType::kNumber, "7", "", "background",
            TakeNumber<&ConfigSettings::B_BOT>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the bottom bar and the boxes of the help screen."},
    Setting{"F_DBW", SettingType::kNumber, "15", "", "text colour",
            TakeNumber<&ConfigSettings::F_DBW>, nullptr, nullptr, ViewerPath::kNone, nullptr,
            "the main window of the builder and the updater."},
    Setting{"B_DBW", SettingType::kNumber, "1", "", "background",
            TakeNumber<&ConfigSettings::B_DBW>, nullptr, nullptr, ViewerPath::kNone, nullptr,
            "the main window of the builder and the updater."},
    Setting{"F_DOC", SettingType::kNumber, "15", "", "text colour",
            TakeNumber<&ConfigSettings::F_DOC>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "documents and nested windows."},
    Setting{"B_DOC", SettingType::kNumber, "1", "", "background",
            TakeNumber<&ConfigSettings::B_DOC>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "documents and nested windows, and their screen border."},
    Setting{"F_FND", SettingType::kNumber, "14", "", "text colour",
            TakeNumber<&ConfigSettings::F_FND>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the letters found by a title search, and the arrows in a document's frame."},
    Setting{"F_ASK", SettingType::kNumber, "15", "", "text colour",
            TakeNumber<&ConfigSettings::F_ASK>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the question boxes of the builder and the updater, and the viewer's prompts."},
    Setting{"B_ASK", SettingType::kNumber, "3", "", "background",
            TakeNumber<&ConfigSettings::B_ASK>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the question boxes of the builder and the updater, and the viewer's prompts."},
    Setting{"F_COM", SettingType::kNumber, "11", "", "text colour",
            TakeNumber<&ConfigSettings::F_COM>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the titles listed by the builder and the updater (on B_DBW), and the line position in "
            "a document's frame."},
    Setting{"F_HIG", SettingType::kNumber, "14", "", "text colour",
            TakeNumber<&ConfigSettings::F_HIG>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "links, text found in a document, and the titles of nested windows."},
    Setting{"SORT", SettingType::kWord, "NO", "", "BYNAME or NO (exactly so)",
            [](ConfigSettings& s, const std::string& v, int) {
              // Compared without Capitals, so "byname" matches neither test and SORT keeps the
              // value it had. SettingWarning makes the same exact comparison.
              if (v == "BYNAME") s.SORT = -1;
              if (v == "NO") s.SORT = 1;
            },
            nullptr, nullptr, ViewerPath::kNone, nullptr,
            "the order of the list, not used when building."},
    Setting{"WDW_END", SettingType::kText, "\xC4\xC4\xC4",
            "none (the shipped file has \\[u2500]\\[u2500]\\[u2500], code 196 three times)", "text",
            [](ConfigSettings& s, const std::string& v, int) { s.WDW_END = v; }, nullptr, nullptr,
            ViewerPath::kNone, nullptr,
            "the text that starts a window-end line in a source (WDW_END=@#$ makes the entry "
            "markers end the windows)."},
    Setting{"SKD_LFT", SettingType::kNumber, "174", "", "character code",
            TakeNumber<&ConfigSettings::SKD_LFT>, nullptr, nullptr, ViewerPath::kFixedLayout,
            nullptr, "the character that opens a link."},
    Setting{"SKD_RGT", SettingType::kNumber, "175", "", "character code",
            TakeNumber<&ConfigSettings::SKD_RGT>, nullptr, nullptr, ViewerPath::kFixedLayout,
            nullptr, "the character that closes a link."},
    Setting{"TKD_LFT", SettingType::kNumber, "16", "", "character code",
            TakeNumber<&ConfigSettings::TKD_LFT>, nullptr, nullptr, ViewerPath::kNone, nullptr,
            "the character that opens an anchor."},
    Setting{"TKD_RGT", SettingType::kNumber, "17", "", "character code",
            TakeNumber<&ConfigSettings::TKD_RGT>, nullptr, nullptr, ViewerPath::kNone, nullptr,
            "the character that closes an anchor."},
    Setting{"EDITOR", SettingType::kText, "", "", "command line", nullptr,
            TakeCommand<&ConfigSettings::EDITOR>, nullptr, ViewerPath::kNone, nullptr,
            "a text editor, kept only when its first word names an existing file (not used by the "
            "builder or the updater)."},
    Setting{"COMPRESSION", SettingType::kWord, "OFF", "", "ON or OFF",
            [](ConfigSettings& s, const std::string& v, int) {
              // Only the first two characters are kept: "on" and "ON, always" both store "ON",
              // while "OFF" stores "OF". Test this field against "ON", never against "OFF".
              s.COMPRESSION = Capitals(v.substr(0, 2));
            },
            nullptr, nullptr, ViewerPath::kNone, nullptr,
            "ON makes the builder pack the text file into NAME.DBC with LHA.EXE."},
    Setting{"TMP_DEV", SettingType::kWord, "NO", "", "a drive letter or NO", nullptr,
            [](Platform& pc, ConfigSettings& s, const std::string& v) {
              // Cleared first, so NO or a drive short of room also undoes a drive set by an
              // earlier line. An empty field stands for the current directory.
              s.TMP_DEV.clear();
              if (Capitals(v) == "NO") return;
              // substr(0, 1) is valid on an empty value too and then gives an empty drive. From
              // "d:\tmp" it takes "D", stored as "D:\" if at least 100000 bytes are free there.
              const std::string drive = Capitals(v.substr(0, 1));
              if (DiskFree(pc, drive) >= kLeastWorkSpace) s.TMP_DEV = drive + ":\\";
            },
            nullptr, ViewerPath::kNone, nullptr,
            "the drive for the archiver's work files when the updater unpacks (NO: the current "
            "directory)."},
    Setting{"IDLE", SettingType::kNumber, "5", "", "minutes, 0 to 60",
            [](ConfigSettings& s, const std::string&, int number) {
              // Stores the adjusted minutes, not the written ones; NumberWarning depends on that
              // difference.
              s.IDLE = IdleMinutesInRange(number);
            },
            nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the minutes without a key before the screen saver starts (0 never, more than 60 "
            "counts as 60, less than 0 as 5)."},
    Setting{"SAVER", SettingType::kText, "", "", "command line", nullptr,
            TakeCommand<&ConfigSettings::SAVER>, nullptr, ViewerPath::kFixedLayout, nullptr,
            "a screen-saver program, with its whole path, kept only when it names an existing file "
            "(none: an empty screen)."},
    Setting{"M_AND", SettingType::kNumber, "30719", "", "number",
            TakeNumber<&ConfigSettings::M_AND>, nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the mouse text cursor's screen mask (hex 77FF keeps the character and clears blink "
            "and brightness)."},
    Setting{"M_OR", SettingType::kNumber, "30464", "", "number", TakeNumber<&ConfigSettings::M_OR>,
            nullptr, nullptr, ViewerPath::kFixedLayout, nullptr,
            "the mouse text cursor's cursor mask (hex 7700 turns the colours round)."},
    // The settings added since the original list.
    Setting{"BOOKMARKS", SettingType::kWord, "RESET", "", "KEEP or RESET",
            [](ConfigSettings& s, const std::string& v, int) { s.BOOKMARKS = Capitals(v); },
            nullptr, nullptr, ViewerPath::kNone, nullptr,
            "KEEP makes a build carry each old bookmark to the new entry of the same title while "
            "it lies within that entry's lines, RESET sets every bookmark to 1."},
    Setting{"SOUND", SettingType::kWord, "ON", "", "ON or OFF",
            [](ConfigSettings& s, const std::string& v, int) { s.SOUND = Capitals(v) == "ON"; },
            nullptr, OnOrOff, ViewerPath::kLine,
            [](const ConfigSettings& s) { return std::string(s.SOUND ? "ON" : "OFF"); },
            "OFF keeps the viewer silent (no bell when a search finds nothing)."},
    Setting{
        "SCREEN", SettingType::kWord, "80x25", "", "80x25 or FIT",
        [](ConfigSettings& s, const std::string& v, int) { s.SCREEN_FIT = Capitals(v) == "FIT"; },
        nullptr,
        [](const std::string& v) { return Capitals(v) == "FIT" || Capitals(v) == "80X25"; },
        ViewerPath::kLine,
        [](const ConfigSettings& s) { return std::string(s.SCREEN_FIT ? "FIT" : "80x25"); },
        "FIT makes the viewer's screen the terminal's size (at least 80 x 25, at most 255 x 100)."},
    Setting{"CACHE_MB", SettingType::kNumber, "1024",
            "a tenth of the size of the file system the cache is on, at least 1024", "megabytes",
            [](ConfigSettings& s, const std::string&, int number) {
              s.CACHE_MB = number;
              // The number alone cannot tell whether a line supplied it, and without a line the
              // default depends on the size of the file system. This flag records that the user
              // chose the cap.
              s.cache_mb_set = true;
            },
            nullptr, Megabytes, ViewerPath::kNone, nullptr,
            "the cap of the unpack cache of packed databases (0 no cache, the entries used longest "
            "ago go first)."},
    Setting{"CHARSET", SettingType::kWord, "CP437", "", "CP437 or UTF-8",
            [](ConfigSettings& s, const std::string& v, int) { (void)ParseCharset(v, &s.CHARSET); },
            nullptr,
            [](const std::string& v) {
              // Receives the parsed value only to be dropped: the check wants the parser's
              // verdict. Using the parser that also takes the value keeps the two in agreement on
              // which words count.
              Charset c;
              return ParseCharset(v, &c);
            },
            ViewerPath::kLine,
            [](const ConfigSettings& s) {
              // Whatever is not kUtf8 shows as CP437, so a third character set would need its own
              // branch here.
              return std::string(s.CHARSET == Charset::kUtf8 ? "UTF-8" : "CP437");
            },
            "the character set of the source files, which the builder reads and the updater and "
            "the viewer's export (Alt-F) write."},
    Setting{
        "LINE_ENDS", SettingType::kWord, "CRLF", "", "CRLF or LF",
        [](ConfigSettings& s, const std::string& v, int) { (void)ParseLineEnds(v, &s.LINE_ENDS); },
        nullptr,
        [](const std::string& v) {
          LineEnds e;
          return ParseLineEnds(v, &e);
        },
        ViewerPath::kLine,
        [](const ConfigSettings& s) {
          return std::string(s.LINE_ENDS == LineEnds::kLf ? "LF" : "CRLF");
        },
        "the line end that the updater and the viewer's export write (the builder reads both)."},
};
// Stops the build if the table shrinks to the original settings or fewer.
static_assert(kSettings.size() > kOriginalSettings);

}  // namespace

// The array has static storage, so this span and the pointers from FindSetting stay valid for the
// whole run.
std::span<const Setting> SettingsTable() { return kSettings; }

// Names match exactly, letter case included, and the first match wins, so a repeated name in the
// table would hide the later row. The result is null for an unknown key.
const Setting* FindSetting(std::string_view name) {
  for (const Setting& setting : kSettings) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

// The host function is tested first because rows that have one leave the plain function null. For
// the others the value is passed both as text and as a number, and each function uses the form it
// needs; word settings ignore the number.
void TakeSetting(Platform& pc, const Setting& setting, ConfigSettings& settings,
                 const std::string& value) {
  if (setting.take_on_host != nullptr) {
    setting.take_on_host(pc, settings, value);
  } else {
    setting.take(settings, value, ConfigNumber(value));
  }
}

// Call it after TakeSetting with the same value: several branches judge the line by what ended up
// in `settings`. An empty result means there is nothing to report.
std::string SettingWarning(const Setting& setting, const std::string& value,
                           const ConfigSettings& settings) {
  const std::string line = std::string(setting.name) + "=" + ReportText(value);
  const std::string_view name = setting.name;
  if (name == "SORT") {
    if (value == "BYNAME" || value == "NO") return {};
    return line + " is neither BYNAME nor NO (exactly so); the line changes nothing";
  }
  if (name == "COMPRESSION") {
    if (Capitals(value) == "ON" || Capitals(value) == "OFF") return {};
    // The tail reports the stored state, which can differ from what the wording suggests:
    // COMPRESSION=ONLY draws the warning, yet "ON" was stored, so it says on. COMPRESSION=YES
    // stores "YE" and says off.
    return line + " is neither ON nor OFF; compression is " +
           (settings.COMPRESSION == "ON" ? "on" : "off");
  }
  if (name == "EDITOR" || name == "SAVER") {
    const std::string& kept = name == "EDITOR" ? settings.EDITOR : settings.SAVER;
    // An empty value is a deliberate choice of no program and draws no warning.
    if (value.empty() || !kept.empty()) return {};
    return line + " names no existing program file; none is used";
  }
  if (name == "TMP_DEV") return DriveWarning(line, value, settings.TMP_DEV);
  // The remaining word and text settings end here without a warning from this function.
  if (setting.type != SettingType::kNumber) return {};
  std::string warning = NumberWarning(line, value, name == "IDLE" ? &settings.IDLE : nullptr);
  // A character code is judged only if the number itself read cleanly, so one line never draws two
  // warnings: SKD_LFT=40000 is reported as held to 16 bits, SKD_LFT=300 as no character code.
  return warning.empty() ? CharacterCodeWarning(setting, line, value) : warning;
}

// Too large is cut to the limit, but a negative value falls back to the default of 5, not to 0,
// since 0 would turn the saver off. So 90 gives 60, -3 gives 5, and 0 and 60 stay as they are.
int IdleMinutesInRange(int minutes) { return minutes > 60 ? 60 : minutes < 0 ? 5 : minutes; }

}  // namespace talemo
