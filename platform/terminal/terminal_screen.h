// The one place that talks to the terminal through ncursesw: draws the PC's
// cell grid (only the cells that changed since the last drawing, rows that
// moved as a block moved by the terminal), the border around a centred
// screen, the text cursor and the mouse cursor;
// switches mouse reporting; hands the terminal over to another program and
// takes it back. Terminal rows and columns are 0-based.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mouse.h"
#include "platform/terminal/cell_look.h"
#include "platform/terminal/terminal_writer.h"
#include "platform/video_memory.h"

namespace talemo {

class TerminalScreen {
 public:
  TerminalScreen() = default;
  ~TerminalScreen() { Close(); }
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Takes over the terminal of standard input and output (raw input, no
  // echo, signals kept, mouse reporting on when the terminal has it);
  // false when there is no usable terminal (Problem() says why).
  [[nodiscard]] bool Open();
  // Why Open failed, as a sentence for the user; empty when it did not.
  const std::string& Problem() const { return problem_; }
  // Gives the terminal back as it was found; does nothing when not open.
  void Close();
  bool IsOpen() const { return open_; }

  // Around a program run through the command interpreter: the program gets
  // a normal terminal; on return everything is drawn anew.
  void Suspend();
  void Resume();

  // Whether Ctrl-C raises SIGINT (the default) or comes in as byte 3.
  void SetInterruptKey(bool on);
  // Whether the last screen is to stay on the terminal after Close (the
  // caller writes it) or the terminal is left as it was found; the bytes a
  // signal handler restores with follow.
  void SetLeavesLastScreen(bool leaves);
  bool LeavesLastScreen() const { return leaves_last_screen_; }

  // The terminal changed size.
  void Relayout();
  // The program was stopped (Ctrl-Z) and continued: curses has put its
  // mode back, the mouse reports and the picture are ours to restore.
  void AfterStop();

  // Draws what differs from the last drawing.
  void Draw(const VideoMemory& video, const MouseDriver& mouse);

  // The terminal reported the mouse (a button, the wheel or a move). Until
  // it first does, the driver's position (the middle of the screen after a
  // reset) is where no mouse is, so the mouse cursor is not drawn; the
  // driver itself, as the programs see it, does not change.
  void NoteMouseReport() { mouse_reported_ = true; }
  bool DrawsMouseCursor(const MouseDriver& mouse) const {
    return mouse_reported_ && mouse.CursorShown();
  }

  const ScreenPlacement& placement() const { return placement_; }
  // The terminal's size as last laid out.
  ScreenSize TerminalSize() const { return {rows_, columns_}; }
  bool MouseReporting() const { return mouse_reporting_; }
  bool HasColour() const { return depth_ != ColourDepth::kMono; }
  void Beep();

  // Bytes that put the terminal back from any state, for signal handlers:
  // a line end after them only where the last screen stays, so that the
  // shell's prompt starts on a line of its own below it.
  std::string RestoreSequence() const;

 private:
  void ApplyInterruptKey();

  // A block of rows that holds the cells of the last drawing `by` rows
  // further down (up when negative): rows `first` to `last` of the screen.
  struct RowMove {
    bool found = false;
    int first = 0, last = 0, by = 0;
  };
  // Moves of up to this many rows are looked for; a move must spare the
  // drawing of at least kMinScrollGain rows to be worth its bytes.
  static constexpr int kMaxScrollRows = 3;
  static constexpr int kMinScrollGain = 3;
  RowMove FindRowMove(const uint16_t* video) const;
  // Curses' start of its turn, and our drawing's end, then curses' (endwin),
  // before another program or the shell gets the terminal.
  void TakeOver();
  void HandOver();
  // Has the terminal move the rows that moved as a block since the last
  // drawing.
  void MoveBlock(const std::vector<uint16_t>& cells);
  // Shapes the terminal's cursor after the video cursor, puts it there and
  // sends the drawing.
  void ShowCursor(const VideoMemory& video);
  // The whole terminal as it should look: the border's colour around the
  // screen, the mouse cursor on its cell.
  std::vector<CellLook> Wanted(const std::vector<uint16_t>& cells, const VideoMemory& video,
                               const MouseDriver& mouse) const;
  // The notice of a terminal too small for a screen of `needed`'s size.
  void ShowNotice(ScreenSize needed);
  void SetMouseReporting(bool on);

  void* screen_ = nullptr;  // curses' SCREEN
  bool open_ = false;
  bool suspended_ = false;
  bool mouse_reporting_ = false;
  bool mouse_reported_ = false;
  ColourDepth depth_ = ColourDepth::kMono;
  int rows_ = 0;
  int columns_ = 0;
  ScreenPlacement placement_;
  bool notice_shown_ = false;
  TerminalStrings strings_;
  TerminalWriter writer_;
  // The cell grid of the last drawing, without the mouse cursor: moves of
  // rows are found here, so that the cursor's cell does not break a block.
  std::vector<uint16_t> drawn_video_;
  bool drawn_valid_ = false;
  bool drawn_blink_ = true;
  int cursor_mode_ = -1;
  bool interrupt_key_ = true;
  bool leaves_last_screen_ = true;
  std::string problem_;
};

}  // namespace talemo
