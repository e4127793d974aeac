// The terminal through ncursesw: curses sets the terminal up, reads its
// terminfo entry and gives it back; the PC screen is drawn by the terminal
// writer, whose bytes go straight out (curses' own drawing, which resets
// the attributes after every update and moves rows only with the cells
// around them, costs far more per scroll). Input is not read through curses
// (the key decoder reads the raw bytes), so keypad translation stays off
// and curses never looks at standard input.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal/terminal_screen.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/terminal/terminal_signals.h"
// Last: its capability macros (lines, columns, ...) must not meet the code
// above.
#include <term.h>
// Nothing here uses the capability macros, and two of them would take
// the place of the screen's sizes below.
#undef columns
#undef lines

namespace talemo {
namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

std::string Capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  // terminfo marks a capability that is not a string with (char*)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(s);
}

// The terminal reports the mouse when terminfo names a mouse key or it is
// one of the xterm family, which all speak the SGR reports.
bool MouseCapable() {
  if (!Capability("kmous").empty()) return true;
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  for (const char* family : {"xterm", "tmux", "screen", "rxvt", "alacritty", "kitty", "foot"}) {
    if (std::strncmp(term, family, std::strlen(family)) == 0) return true;
  }
  return false;
}

void WriteOut(const std::string& text) {
  std::fflush(stdout);
  const char* bytes = text.data();
  std::size_t length = text.size(), done = 0;
  while (done < length) {
    ssize_t n = write(1, bytes + done, length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

// Glyphs are drawn from the UTF-8 form of the code page; a terminal whose
// locale says otherwise still gets UTF-8, which nearly every terminal
// speaks.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// Whether the terminal of TERM can show a screen of cells: it must be known
// to terminfo and able to put the cursor anywhere. Looked up before curses
// takes the terminal, so that a refusal leaves it untouched.
std::string TerminalTypeProblem() {
  const char* term = std::getenv("TERM");
  std::string name = term != nullptr ? term : "";
  if (name.empty()) return "TERM is not set, so the terminal's type is unknown";
  int error = 0;
  if (setupterm(name.c_str(), 1, &error) != OK) {
    return "the terminal type \"" + name + "\" is not known to terminfo";
  }
  const bool prints_only = tigetflag(const_cast<char*>("hc")) > 0;
  const bool generic_terminal = tigetflag(const_cast<char*>("gn")) > 0;
  const bool addressing = !Capability("cup").empty();
  del_curterm(cur_term);
  if (prints_only || generic_terminal || !addressing) {
    return "the terminal type \"" + name + "\" cannot put the cursor anywhere on the screen";
  }
  return {};
}

// The notice's words wrapped to the terminal's width.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> wrapped;
  std::string line, word;
  auto flush_word = [&] {
    if (word.empty()) return;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      wrapped.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush_word();
    } else {
      word.push_back(c);
    }
  }
  flush_word();
  if (!line.empty()) wrapped.push_back(line);
  return wrapped;
}

}  // namespace

bool TerminalScreen::Open() {
  if (open_) return true;
  problem_.clear();
  if (!isatty(0) || !isatty(1)) return false;
  problem_ = TerminalTypeProblem();
  if (!problem_.empty()) return false;
  ChooseLocale();
  termios shell_mode{};
  if (tcgetattr(0, &shell_mode) != 0) return false;
  // Our handlers go in first, so that curses leaves these signals to us.
  terminal_signals::Install(shell_mode, std::string(kMouseOff) + "\x1b[0m\r\n");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    terminal_signals::Uninstall();
    problem_ = "curses cannot drive this terminal";
    return false;
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Raw input, except that Ctrl-C still ends the program.
  ApplyInterruptKey();
  if (has_colors() && start_color() == OK) {
    // Curses draws only the notice of a small terminal, in a pair of these;
    // pair 0 stays the terminal's own colours, which curses clears with.
    use_default_colors();
    depth_ = ColourDepthOf(true, COLORS, COLOR_PAIRS);
    int n = depth_ == ColourDepth::k16 ? 16 : 8;
    if (depth_ != ColourDepth::kMono) {
      for (int bg = 0; bg < n; ++bg) {
        for (int fg = 0; fg < n; ++fg) {
          if (fg != bg)
            init_pair(static_cast<short>(fg + n * bg), static_cast<short>(fg),
                      static_cast<short>(bg));
        }
      }
    }
  }
  screen_ = screen;
  open_ = true;
  strings_ = TerminalStrings::OfTerminal();
  TakeOver();
  Relayout();
  mouse_reporting_ = MouseCapable();
  SetMouseReporting(mouse_reporting_);
  terminal_signals::Install(shell_mode, RestoreSequence());
  return true;
}

void TerminalScreen::Close() {
  if (!open_) return;
  if (!suspended_) {
    SetMouseReporting(false);
    HandOver();
  }
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  terminal_signals::Uninstall();
  open_ = false;
  suspended_ = false;
}

void TerminalScreen::Suspend() {
  if (!open_ || suspended_) return;
  SetMouseReporting(false);
  HandOver();
  suspended_ = true;
}

void TerminalScreen::Resume() {
  if (!open_ || !suspended_) return;
  suspended_ = false;
  TakeOver();
  Relayout();
  SetMouseReporting(mouse_reporting_);
}

void TerminalScreen::SetInterruptKey(bool on) {
  interrupt_key_ = on;
  if (open_ && !suspended_) ApplyInterruptKey();
}

void TerminalScreen::ApplyInterruptKey() {
  termios mode{};
  if (tcgetattr(0, &mode) != 0) return;
  if (interrupt_key_) {
    mode.c_lflag |= ISIG;
  } else {
    mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  tcsetattr(0, TCSANOW, &mode);
  def_prog_mode();
}

void TerminalScreen::Relayout() {
  if (!open_) return;
  winsize size{};
  if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  rows_ = LINES;
  columns_ = COLS;
  placement_ = PlaceScreen(rows_, columns_, placement_.screen);
  clearok(curscr, TRUE);
  writer_.Start(strings_, rows_, columns_, depth_ != ColourDepth::kMono);
  drawn_valid_ = false;
  notice_shown_ = false;
  cursor_mode_ = -1;
}

void TerminalScreen::AfterStop() {
  if (!open_ || suspended_) return;
  ApplyInterruptKey();
  Relayout();
  SetMouseReporting(mouse_reporting_);
}

void TerminalScreen::TakeOver() {
  // Curses' first update (and the first after endwin) switches to the
  // program's screen and mode; the picture itself is ours to draw.
  werase(stdscr);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalScreen::HandOver() {
  // The terminal's own attributes for curses' last words (it goes to the
  // bottom left from wherever the cursor is, not knowing where that is).
  writer_.Plain();
  WriteOut(writer_.Take());
  endwin();
}

void TerminalScreen::SetMouseReporting(bool on) {
  if (mouse_reporting_) WriteOut(on ? kMouseOn : kMouseOff);
}

std::string TerminalScreen::RestoreSequence() const {
  return std::string(kMouseOff) + "\x1b[0m" + Capability("cnorm") + Capability("rmcup") +
         (leaves_last_screen_ ? "\r\n" : "");
}

void TerminalScreen::SetLeavesLastScreen(bool leaves) {
  leaves_last_screen_ = leaves;
  if (open_) terminal_signals::SetRestore(RestoreSequence());
}

void TerminalScreen::Beep() {
  if (open_ && !suspended_) beep();
}

void TerminalScreen::ShowNotice(ScreenSize needed) {
  // Curses draws the notice; it does not know what our drawing left.
  clearok(curscr, TRUE);
  // White on black, as the PC shows text it has not coloured (pair 0 is
  // the terminal's own colours).
  const chtype look = depth_ == ColourDepth::kMono
                          ? A_NORMAL
                          : COLOR_PAIR(ColourPairOf(LookOfCell(0x0720, false, depth_), depth_));
  wbkgdset(stdscr, look | ' ');
  werase(stdscr);
  char text[160];
  std::snprintf(text, sizeof text,
                "This program needs a screen of %d x %d; this one is %d x %d. Please enlarge it.",
                needed.columns, needed.rows, columns_, rows_);
  attrset(look);
  // Wrapped, so that the whole sentence shows however narrow the terminal.
  int row = 0;
  for (const std::string& line : WrapWords(text, columns_)) {
    if (row >= rows_) break;
    mvwaddnstr(stdscr, row++, 0, line.c_str(), columns_);
  }
  curs_set(0);
  cursor_mode_ = 0;
  wnoutrefresh(stdscr);
  doupdate();
  // Curses' next clearing (before our drawing) is in pair 0.
  wbkgdset(stdscr, ' ');
  attrset(A_NORMAL);
  notice_shown_ = true;
  drawn_valid_ = false;
}

namespace {

// Where a cell lies in the cells of a screen of `columns` columns, counted
// in size_t before the multiplication.
std::size_t CellIndex(int row, int column, int columns) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
         static_cast<std::size_t>(column);
}

bool SameRow(const uint16_t* a, const uint16_t* b, int columns) {
  return std::memcmp(a, b, static_cast<std::size_t>(columns) * sizeof(uint16_t)) == 0;
}

}  // namespace

TerminalScreen::RowMove TerminalScreen::FindRowMove(const uint16_t* video) const {
  const int screen_rows = placement_.screen.rows;
  const int columns = placement_.screen.columns;
  auto at = [columns](int row) { return CellIndex(row, 0, columns); };
  RowMove best;
  int best_gain = kMinScrollGain - 1;
  for (int by = -kMaxScrollRows; by <= kMaxScrollRows; ++by) {
    if (by == 0) continue;
    // Rows r whose new cells are the old ones of row r + by, in runs.
    int first = -1, gain = 0;
    for (int r = 0; r <= screen_rows; ++r) {
      int from = r + by;
      bool moved = r < screen_rows && from >= 0 && from < screen_rows &&
                   SameRow(video + at(r), drawn_video_.data() + at(from), columns);
      if (moved) {
        if (first < 0) first = r, gain = 0;
        if (!SameRow(video + at(r), drawn_video_.data() + at(r), columns)) ++gain;
        continue;
      }
      if (first >= 0 && gain > best_gain) {
        best_gain = gain;
        best = RowMove{true, first, r - 1, by};
      }
      first = -1;
    }
  }
  return best;
}

void TerminalScreen::Draw(const VideoMemory& video, const MouseDriver& mouse) {
  if (!open_ || suspended_) return;
  if (video.Size() != placement_.screen) {
    // The program gave its screen another size: placed anew, drawn whole.
    placement_ = PlaceScreen(rows_, columns_, video.Size());
    drawn_valid_ = false;
    notice_shown_ = false;
  }
  if (!placement_.fits) {
    if (!notice_shown_) ShowNotice(video.Size());
    return;
  }
  const bool full = !drawn_valid_ || video.Blink() != drawn_blink_;
  const int columns = video.Columns();
  std::vector<uint16_t> cells(video.CellCount());
  for (int r = 0; r < video.Rows(); ++r) {
    for (int c = 0; c < columns; ++c) cells[CellIndex(r, c, columns)] = video.Cell(r, c);
  }
  if (full) {
    writer_.Clear();
  } else {
    MoveBlock(cells);
  }
  drawn_video_ = cells;
  writer_.Paint(Wanted(cells, video, mouse));
  drawn_valid_ = true;
  drawn_blink_ = video.Blink();
  ShowCursor(video);
}

void TerminalScreen::MoveBlock(const std::vector<uint16_t>& cells) {
  if (!writer_.CanMove()) return;
  // Rows that moved as a block (a list or a document scrolled) are moved
  // by the terminal, and only the rows they uncover are drawn.
  RowMove move = FindRowMove(cells.data());
  if (!move.found) return;
  // The region holds the moved rows and the rows they leave behind.
  const int top = move.by > 0 ? move.first : move.first + move.by;
  const int bottom = move.by > 0 ? move.last + move.by : move.last;
  writer_.Move(placement_.top + top, placement_.top + bottom, move.by);
}

void TerminalScreen::ShowCursor(const VideoMemory& video) {
  const int row = video.CursorRow(), column = video.CursorColumn();
  const bool visible = video.CursorVisible() && row >= 0 && row < video.Rows() && column >= 0 &&
                       column < video.Columns();
  if (visible) writer_.PlaceCursor(placement_.top + row, placement_.left + column);
  WriteOut(writer_.Take());
  // A tall cursor (start line in the upper half, as with Insert on) shows
  // as the terminal's very visible one.
  const int mode = !visible ? 0 : (video.CursorStart() & 0x1F) < 4 ? 2 : 1;
  if (mode != cursor_mode_) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    cursor_mode_ = mode;
  }
}

std::vector<CellLook> TerminalScreen::Wanted(const std::vector<uint16_t>& cells,
                                             const VideoMemory& video,
                                             const MouseDriver& mouse) const {
  const int mouse_row = DrawsMouseCursor(mouse) ? mouse.Row() : -1;
  const int mouse_column = mouse.Column();
  const int border = video.Border();
  const auto margin_attribute =
      static_cast<uint16_t>(((border & 7) << 4) | ((border & 8) ? 0x80 : 0));
  const CellLook margin =
      LookOfCell(static_cast<uint16_t>(margin_attribute << 8 | ' '), false, depth_);
  std::vector<CellLook> wanted(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_),
                               margin);
  for (int r = 0; r < video.Rows(); ++r) {
    for (int c = 0; c < video.Columns(); ++c) {
      uint16_t cell = cells[CellIndex(r, c, video.Columns())];
      if (r == mouse_row && c == mouse_column) {
        cell = WithMouseCursor(cell, mouse.ScreenMask(), mouse.CursorMask());
      }
      const auto at =
          static_cast<std::size_t>(placement_.top + r) * static_cast<std::size_t>(columns_) +
          static_cast<std::size_t>(placement_.left + c);
      wanted[at] = LookOfCell(cell, video.Blink(), depth_);
    }
  }
  return wanted;
}

}  // namespace talemo
