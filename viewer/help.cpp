// The help screen (Alt-H from every window) and the one-line prompt dialog.
#include "viewer/help.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dialog/border_colour.h"
#include "dialog/input_field.h"
#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "dialog/window.h"
#include "primitives/adapter_cursor.h"
#include "primitives/text_fields.h"
#include "primitives/video_output.h"
#include "viewer/screen_fit.h"

namespace talemo {
namespace {

constexpr char kLightShade = static_cast<char>(176);

// The level of the help screen itself: one above the window it serves.
constexpr int kListHelpLevel = kListLevel + 1, kDocHelpLevel = kDocumentLevel + 1;

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((n % 100) + 100) % 100);
  return text;
}

// dd-Mon-yy, e.g. 07-Mar-94.
std::string DateText(Platform& pc) {
  const Date today = pc.clock().Today();
  return TwoDigits(today.day) + "-" + MonthName(today.month).substr(0, 3) + "-" +
         TwoDigits(today.year);
}

std::string TimeText(Platform& pc) {
  const TimeOfDay now = pc.clock().Time();
  return TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

void Box(Platform& pc, WindowStack& windows, int top, int left, int bottom, int right,
         int attribute, int fill_character, bool shadow) {
  std::string no_title;
  DrawWindow(pc, top, left, bottom, right, /*fill_attribute=*/attribute, frame::kSingle,
             /*frame_attribute=*/attribute, fill_character, no_title,
             /*title_attribute=*/attribute, shadow ? 1 : 0, kShadowAttribute, windows.cells);
}

void HelpLines(Platform& pc, const RunSettings& run, int first_message, int last_message, int row,
               int column) {
  pc.video().SetCursorPosition(row - 1, column - 1);
  PrintArrayWindow(pc, &run.messages[first_message],
                   /*row_count=*/last_message - first_message + 1, /*first_char=*/1,
                   /*width=*/msg::kHelpWidth, /*attribute=*/run.params.BarTextColour);
}

// The command of a left click on the help of the top-level document: the
// rows of the lines for auto-scroll, set bookmark, go to bookmark, export
// and print.
int CommandAt(int row, int column) {
  if (column < 9 || column > 42) return 0;
  switch (row) {
    case 12: return scan::kAltA;
    case 13: return scan::kAltM;
    case 14: return scan::kAltJ;
    case 15: return scan::kAltF;
    case 16: return scan::kAltP;
    default: return 0;
  }
}

// The help screen of level `w`, drawn over the saved screen.
void DrawHelp(Platform& pc, const RunSettings& run, WindowStack& windows, int w,
              const std::string& date) {
  const StartupParams& p = run.params;
  // The help screen keeps the PC's size, centred on a larger screen.
  const int down = windows.screen.BoxRowShift(), right = windows.screen.BoxColumnShift();

  Box(pc, windows, /*top=*/1 + down, /*left=*/1 + right, /*bottom=*/22 + down,
      /*right=*/80 + right, p.FrameColour,
      /*fill_character=*/static_cast<unsigned char>(kLightShade), /*shadow=*/false);
  Box(pc, windows, /*top=*/23 + down, /*left=*/1 + right, /*bottom=*/25 + down,
      /*right=*/80 + right, p.FrameColour,
      /*fill_character=*/0, /*shadow=*/false);
  Box(pc, windows, /*top=*/3 + down, /*left=*/17 + right, /*bottom=*/7 + down,
      /*right=*/68 + right, p.BarTextColour,
      /*fill_character=*/0, /*shadow=*/true);

  const std::string& bottom = run.messages[msg::kHelpBottom];
  PrintAt(pc, bottom, 24 + down, 40 + right - static_cast<int>(bottom.size()) / 2, p.GlyphColour);
  PrintAt(pc, date, 4 + down, 18 + right, p.InfoColour);
  PrintAt(pc, TimeText(pc), 4 + down, 60 + right, p.InfoColour);
  PrintAt(pc, p.InfoLine1, 4 + down, 35 + right, p.NoteColour);
  PrintAt(pc, p.InfoLine2, 6 + down, 24 + right, p.InfoColour);
  if (const std::string& keys = run.messages[msg::kReaderKeys]; !keys.empty()) {
    PrintAt(pc, keys.substr(0, msg::kReaderKeysWidth), 5 + down, 18 + right, p.InfoColour);
  }

  if (w <= kListHelpLevel) {
    Box(pc, windows, /*top=*/11 + down, /*left=*/6 + right, /*bottom=*/18 + down,
        /*right=*/77 + right, p.BarTextColour,
        /*fill_character=*/0, /*shadow=*/true);
    HelpLines(pc, run, msg::kListHelpFirst, msg::kListHelpLast, 12 + down, 8 + right);
    SetBorderColor(pc, p.DocBorder);
  } else if (w == kDocHelpLevel) {
    Box(pc, windows, /*top=*/10 + down, /*left=*/6 + right, /*bottom=*/20 + down,
        /*right=*/77 + right, p.BarTextColour,
        /*fill_character=*/0, /*shadow=*/true);
    HelpLines(pc, run, msg::kDocHelpFirst, msg::kDocHelpLast, 11 + down, 8 + right);
  } else {
    Box(pc, windows, /*top=*/11 + down, /*left=*/6 + right, /*bottom=*/18 + down,
        /*right=*/77 + right, p.BarTextColour,
        /*fill_character=*/0, /*shadow=*/true);
    HelpLines(pc, run, msg::kNestedHelpFirst, msg::kNestedHelpLast, 12 + down, 8 + right);
    PrintAt(pc, run.messages[msg::kFreeMemory] + " " + std::to_string(pc.memory().Available()),
            17 + down, 8 + right, p.BarTextColour);
  }
}

// The help screen until a key or a click; the command chosen with the mouse
// (0 for none). With `redraw_below`, a change of the screen's size closes
// it, draws the windows under it anew and opens it again over them.
int HelpScreen(Platform& pc, const RunSettings& run, WindowStack& windows,
               const std::function<void()>& redraw_below) {
  const StartupParams& p = run.params;
  MouseCursorOff(pc);
  const std::string date = DateText(pc);
  const WindowStack::Scope window(windows, pc);
  const int w = windows.Level();
  DrawHelp(pc, run, windows, w, date);
  MouseCursorOn(pc);
  int command = 0;
  for (;;) {
    if (redraw_below && ScreenResized(pc, p, windows)) {
      MouseCursorOff(pc);
      windows.Close(pc);
      redraw_below();
      windows.Open(pc);
      DrawHelp(pc, run, windows, w, date);
      MouseCursorOn(pc);
    }
    const int down = windows.screen.BoxRowShift(), right = windows.screen.BoxColumnShift();
    const std::string key = pc.PollKey();
    PrintAt(pc, TimeText(pc), 4 + down, 60 + right, p.InfoColour);
    if (!key.empty()) break;
    if (windows.mouse != 0) {
      int row = 0, column = 0, buttons = 0;
      MouseClick(pc, row, column, buttons);
      if (buttons == MouseDriver::kLeft && w == kDocHelpLevel) {
        command = CommandAt(row - down, column - right);
        MouseCursorOff(pc);
        break;
      }
      if (buttons == MouseDriver::kRight) {
        MouseCursorOff(pc);
        break;
      }
    }
    windows.Idle(pc, p, p.DocBorder);
  }
  windows.IdleCountdown = 60 * p.IdleMinutes;
  MouseDropWheel(pc);
  return command;
}

}  // namespace

int ShowHelp(Platform& pc, const RunSettings& run, WindowStack& windows,
             const std::function<void()>& redraw_below) {
  const int command = HelpScreen(pc, run, windows, redraw_below);
  return windows.mouse != 0 ? command : 0;
}

std::string AskText(const std::string& PromptText, int PromptWidth, Platform& pc,
                    const RunSettings& run, WindowStack& windows,
                    const std::function<void()>& redraw_below) {
  const int attribute = run.params.DialogColour;
  MouseCursorOff(pc);
  std::string AnswerText;
  // The box at the screen's centre; the field's row and column.
  const auto draw_box = [&](int& row, int& column) {
    const int down = windows.screen.BoxRowShift();
    const int left = 42 - PromptWidth / 2 + windows.screen.BoxColumnShift();
    const int right = left + PromptWidth - 1;
    std::string title = PromptText;
    DrawWindow(pc, /*top=*/11 + down, left, /*bottom=*/13 + down, right,
               /*fill_attribute=*/attribute, frame::kSolid, /*frame_attribute=*/attribute,
               /*fill_character=*/0, title,
               /*title_attribute=*/attribute, /*shadow=*/1, kShadowAttribute, windows.cells);
    row = 12 + down;
    column = left + 2;
  };
  {
    const WindowStack::Scope window(windows, pc);
    int row = 0, column = 0;
    draw_box(row, column);
    int fill = '_';
    int exit_code = 0;
    InputField(pc, row, column, attribute, /*text=*/AnswerText,
               /*width=*/PromptWidth - 4, /*fill_character=*/fill, exit_code,
               /*mouse_flag=*/windows.mouse, [&](int& new_row, int& new_column) {
                 if (!redraw_below || !ScreenResized(pc, run.params, windows)) return false;
                 windows.Close(pc);
                 redraw_below();
                 MouseCursorOff(pc);
                 windows.Open(pc);
                 draw_box(new_row, new_column);
                 return true;
               });
    HideCursor(pc);
    MouseDropWheel(pc);
  }
  MouseCursorOn(pc);
  const std::size_t first = AnswerText.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return AnswerText.substr(first, AnswerText.find_last_not_of(' ') - first + 1);
}

void ShowNotice(Platform& pc, const RunSettings& run, WindowStack& windows,
                const std::string& title, const std::string& text) {
  const StartupParams& p = run.params;
  MouseCursorOff(pc);
  // Wide enough for the frame to keep the title.
  const int width = std::clamp(static_cast<int>(std::max(title.size(), text.size())) + 10, 20, 78);
  const int down = windows.screen.BoxRowShift();
  const int left = 42 - width / 2 + windows.screen.BoxColumnShift();
  {
    const WindowStack::Scope window(windows, pc);
    std::string box_title = title;
    DrawWindow(pc, /*top=*/11 + down, left, /*bottom=*/13 + down, /*right=*/left + width - 1,
               /*fill_attribute=*/p.DialogColour, frame::kSolid, /*frame_attribute=*/p.DialogColour,
               /*fill_character=*/0, box_title, /*title_attribute=*/p.DialogColour, /*shadow=*/-1,
               kShadowAttribute, windows.cells);
    PrintAt(pc, text, 12 + down, left + 2, p.DialogColour);
    MouseCursorOn(pc);
    for (;;) {
      if (windows.mouse != 0) {
        int row = 0, column = 0, buttons = 0;
        MouseClick(pc, row, column, buttons);
        if (buttons != 0) break;
      }
      if (!pc.PollKey().empty()) break;
      windows.Idle(pc, p, p.DocBorder);
    }
    windows.IdleCountdown = 60 * p.IdleMinutes;
    MouseCursorOff(pc);
    MouseDropWheel(pc);
  }
  MouseCursorOn(pc);
}

}  // namespace talemo
