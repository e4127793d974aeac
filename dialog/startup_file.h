// TALEMO.TMP, the start-up parameter file that the starter writes and the
// viewer reads, declared once for both:
//
//   line 1     6 numbers  AutoScrollSeconds .. MouseCursorMask, comma apart
//   line 2    20 numbers  ListColour .. LinkCloseChar, comma apart
//   lines 3-5  texts      InfoLine1, InfoLine2, SaverCommand
//   then       NAME=VALUE lines, each only when it differs from what the
//              viewer always did: SOUND, TOPIC, ENTRY, LINE, PICK, START,
//              CHARSET, LINE_ENDS, SCREEN, then any other setting that the
//              settings table sends as a line
//
// Every line ends with CR LF. The reader takes the numbers as a stream
// (each ended by a comma, a blank or a line end) and the lines with CR LF,
// LF or a lone CR; a viewer passes over a NAME it does not know, so a file
// of a later starter still serves.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "dialog/config_file.h"

namespace talemo {

struct StartupParams {
  int AutoScrollSeconds = 0;
  int ListBorder = 0;
  int DocBorder = 0;
  int IdleMinutes = 0;
  int MouseScreenMask = 0;
  int MouseCursorMask = 0;
  int ListColour = 0;
  int EntryColour = 0;
  int CurrentColour = 0;
  int BarTextColour = 0;
  int ArrowColour = 0;
  int FrameColour = 0;
  int TextColour = 0;
  int DialogColour = 0;
  int ScrollFillColour = 0;
  int TitleMarkColour = 0;
  int LinkColour = 0;
  int SelectedLinkColour = 0;
  int PositionColour = 0;
  int GlyphColour = 0;
  int InfoColour = 0;
  int BarColour = 0;
  int NoteColour = 0;
  int DocColour = 0;
  int LinkOpenChar = 0;
  int LinkCloseChar = 0;
  std::string InfoLine1;
  std::string InfoLine2;
  std::string SaverCommand;
  // The TALEMO.CFG settings that travel as lines of their own (SOUND,
  // CHARSET, LINE_ENDS, SCREEN); the others keep their defaults here.
  ConfigSettings settings;
  // What the starter's command line asks for this run.
  std::string topic;            // TOPIC=: the entry to open at start
  int entry = 0;                // ENTRY=: the entry to open at start (0 for none)
  int line = 1;                 // LINE=: its line at the top of the first page
  std::string pick_title;       // PICK=: rows of PICK.LST to choose one from first
  std::string start_directory;  // START=: where the user started TALEMO (host path)

  bool operator==(const StartupParams&) const = default;
};

// The 26 numbers in the file's order, with their names.
struct StartupNumber {
  std::string_view name;
  int StartupParams::*field;
};
constexpr std::size_t kStartupNumbers = 26;
constexpr std::size_t kNumbersOnFirstLine = 6;
inline constexpr std::array<StartupNumber, kStartupNumbers> kStartupNumberLayout = {{
    {"AutoScrollSeconds", &StartupParams::AutoScrollSeconds},
    {"ListBorder", &StartupParams::ListBorder},
    {"DocBorder", &StartupParams::DocBorder},
    {"IdleMinutes", &StartupParams::IdleMinutes},
    {"MouseScreenMask", &StartupParams::MouseScreenMask},
    {"MouseCursorMask", &StartupParams::MouseCursorMask},
    {"ListColour", &StartupParams::ListColour},
    {"EntryColour", &StartupParams::EntryColour},
    {"CurrentColour", &StartupParams::CurrentColour},
    {"BarTextColour", &StartupParams::BarTextColour},
    {"ArrowColour", &StartupParams::ArrowColour},
    {"FrameColour", &StartupParams::FrameColour},
    {"TextColour", &StartupParams::TextColour},
    {"DialogColour", &StartupParams::DialogColour},
    {"ScrollFillColour", &StartupParams::ScrollFillColour},
    {"TitleMarkColour", &StartupParams::TitleMarkColour},
    {"LinkColour", &StartupParams::LinkColour},
    {"SelectedLinkColour", &StartupParams::SelectedLinkColour},
    {"PositionColour", &StartupParams::PositionColour},
    {"GlyphColour", &StartupParams::GlyphColour},
    {"InfoColour", &StartupParams::InfoColour},
    {"BarColour", &StartupParams::BarColour},
    {"NoteColour", &StartupParams::NoteColour},
    {"DocColour", &StartupParams::DocColour},
    {"LinkOpenChar", &StartupParams::LinkOpenChar},
    {"LinkCloseChar", &StartupParams::LinkCloseChar},
}};

// The settings of `settings` that travel as lines of their own, the others
// at their defaults: what the viewer will find in StartupParams::settings.
ConfigSettings LineSettings(const ConfigSettings& settings);

// The file's bytes.
std::string FormatStartupFile(const StartupParams& params);

// Reads the content of TALEMO.TMP into `params`. False when the content
// ends before the 26th number; missing text lines are empty. IdleMinutes
// is brought into range as IDLE is.
[[nodiscard]] bool ParseStartupParams(std::string_view content, StartupParams& params);

}  // namespace talemo
