// The start-up parameters that the starter hands the viewer in TALEMO.TMP.
#pragma once

#include <string>

namespace talemo {

// The start-up parameters of TALEMO.TMP, in the file's order: 26 numbers,
// then three text lines.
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
  // Lines of the form NAME=VALUE after the three texts; a file without
  // them leaves these defaults.
  bool sound = true;            // SOUND=OFF: no found and not-found signals
  std::string topic;            // TOPIC=: the entry to open at start
  int entry = 0;                // ENTRY=: the entry to open at start (0 for none)
  int line = 1;                 // LINE=: its line at the top of the first page
  std::string pick_title;       // PICK=: rows of PICK.LST to choose one from first
  std::string start_directory;  // START=: where relative export names go
  bool export_utf8 = false;     // CHARSET=UTF-8: the export is written in UTF-8
  bool export_lf = false;       // LINE_ENDS=LF: the export's lines end with LF alone
  bool fit_screen = false;      // SCREEN=FIT: the screen is the terminal's size
};

}  // namespace talemo
