// The terminal's picture and the bytes that change it.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal/terminal_writer.h"

#include <curses.h>

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"
// Last: its capability macros (lines, columns, ...) must not meet the code
// above.
#include <term.h>

namespace talemo {
namespace {

// Never a glyph: a cell whose content is not known.
constexpr char32_t kUnknownGlyph = 0x110000;
// A colour not known (after a reset that may or may not clear colours).
constexpr int kUnknownColour = -2;

std::string String(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  // terminfo marks a capability that is not a string with (char*)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(s);
}

bool Flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

std::string Param(const std::string& format, int a) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), a);
  return s != nullptr ? s : "";
}

std::string Param(const std::string& format, int a, int b) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), a, b);
  return s != nullptr ? s : "";
}

// "ESC [ digits and semicolons m": a select-graphic-rendition sequence
// that can be joined with its neighbours into one.
bool IsPlainSgr(const std::string& s) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  return std::all_of(s.begin() + 2, s.end() - 1,
                     [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

// The pieces of one attribute change, neighbouring SGR sequences joined.
std::string JoinSgr(const std::vector<std::string>& pieces) {
  std::string out, joined;
  for (const std::string& piece : pieces) {
    if (!IsPlainSgr(piece)) {
      if (!joined.empty()) out += "\x1b[" + joined + "m";
      joined.clear();
      out += piece;
      continue;
    }
    std::string parameters = piece.substr(2, piece.size() - 3);
    if (parameters.empty()) parameters = "0";
    joined += (joined.empty() ? "" : ";") + parameters;
  }
  if (!joined.empty()) out += "\x1b[" + joined + "m";
  return out;
}

// Curses colour numbers (red first) as the older setf/setb number them
// (blue first).
int OldColour(int colour) {
  static constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[colour & 7] + (colour & 8);
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

std::string WithoutPadding(std::string capability) {
  std::size_t at = 0;
  while ((at = capability.find("$<", at)) != std::string::npos) {
    // Digits with at most one decimal, then * (per line) and / (forced).
    std::size_t end = at + 2;
    const std::size_t digits = end;
    while (end < capability.size() &&
           ((capability[end] >= '0' && capability[end] <= '9') || capability[end] == '.'))
      ++end;
    const bool number = end > digits;
    while (end < capability.size() && (capability[end] == '*' || capability[end] == '/')) ++end;
    if (number && end < capability.size() && capability[end] == '>') {
      capability.erase(at, end + 1 - at);
    } else {
      at += 2;
    }
  }
  return capability;
}

TerminalStrings TerminalStrings::OfTerminal() {
  TerminalStrings t;
  t.cup = String("cup");
  t.hpa = String("hpa");
  t.vpa = String("vpa");
  t.cuf = String("cuf");
  t.cuf1 = String("cuf1");
  t.cub1 = String("cub1");
  t.cr = String("cr");
  t.csr = String("csr");
  t.ind = String("ind");
  t.indn = String("indn");
  t.ri = String("ri");
  t.rin = String("rin");
  t.il = String("il");
  t.il1 = String("il1");
  t.dl = String("dl");
  t.dl1 = String("dl1");
  t.ech = String("ech");
  t.el = String("el");
  t.clear = String("clear");
  t.sgr0 = String("sgr0");
  t.op = String("op");
  t.setaf = String("setaf");
  t.setab = String("setab");
  t.setf = String("setf");
  t.setb = String("setb");
  t.bold = String("bold");
  t.dim = String("dim");
  t.blink = String("blink");
  t.rev = String("rev");
  t.rmam = String("rmam");
  t.smam = String("smam");
  t.bce = Flag("bce");
  t.msgr = Flag("msgr");
  t.am = Flag("am");
  t.xenl = Flag("xenl");
  return t;
}

void TerminalWriter::Start(const TerminalStrings& strings, int height, int width, bool colours) {
  s_ = strings;
  rows_ = height;
  columns_ = width;
  colours_ = colours;
  CellLook unknown;
  unknown.glyph = kUnknownGlyph;
  shown_.assign(static_cast<std::size_t>(height) * static_cast<std::size_t>(width), unknown);
  row_ = column_ = -1;
  attributes_known_ = false;
}

TerminalWriter::Attributes TerminalWriter::AttributesOf(const CellLook& look) {
  return Attributes{look.foreground, look.background, look.bold,
                    look.dim,        look.blink,      look.reverse};
}

void TerminalWriter::ForgetAttributes() { attributes_known_ = false; }

void TerminalWriter::Plain() { SetAttributes(Attributes{}); }

void TerminalWriter::Clear() {
  Plain();
  if (s_.clear.empty()) {
    // Without a clear every cell is written.
    Start(s_, rows_, columns_, colours_);
    return;
  }
  out_ += s_.clear;
  // Every clear string homes the cursor.
  row_ = column_ = 0;
  shown_.assign(shown_.size(), CellLook{U' ', -1, -1});
}

void TerminalWriter::SetAttributes(const Attributes& wanted_in) {
  Attributes wanted = wanted_in;
  if (!colours_) wanted.foreground = wanted.background = -1;
  Attributes& now = attributes_;
  if (attributes_known_ && now == wanted) return;
  std::vector<std::string> pieces;
  if (!attributes_known_ || (now.bold && !wanted.bold) || (now.dim && !wanted.dim) ||
      (now.blink && !wanted.blink) || (now.reverse && !wanted.reverse)) {
    pieces.push_back(s_.sgr0);
    // Whether a reset also resets the colours is the terminal's affair.
    now = Attributes{kUnknownColour, kUnknownColour};
    if (!colours_) now.foreground = now.background = -1;
  }
  auto turn_on = [&](bool want, bool& have, const std::string& s) {
    if (want && !have) pieces.push_back(s);
    have = want;
  };
  turn_on(wanted.bold, now.bold, s_.bold);
  turn_on(wanted.dim, now.dim, s_.dim);
  turn_on(wanted.blink, now.blink, s_.blink);
  turn_on(wanted.reverse, now.reverse, s_.rev);
  AddColours(wanted, pieces);
  now = wanted;
  attributes_known_ = true;
  out_ += JoinSgr(pieces);
}

void TerminalWriter::AddColours(const Attributes& wanted, std::vector<std::string>& pieces) const {
  const Attributes& now = attributes_;
  if (wanted.foreground < 0 || wanted.background < 0) {
    // The terminal's own colours come only as a pair.
    if (now.foreground != -1 || now.background != -1) pieces.push_back(s_.op);
    return;
  }
  if (now.foreground != wanted.foreground) {
    pieces.push_back(!s_.setaf.empty() ? Param(s_.setaf, wanted.foreground)
                                       : Param(s_.setf, OldColour(wanted.foreground)));
  }
  if (now.background != wanted.background) {
    pieces.push_back(!s_.setab.empty() ? Param(s_.setab, wanted.background)
                                       : Param(s_.setb, OldColour(wanted.background)));
  }
}

std::string TerminalWriter::CheapestMove(int row, int column) const {
  std::string best = Param(s_.cup, row, column);
  auto consider = [&best](const std::string& way) {
    if (!way.empty() && way.size() < best.size()) best = way;
  };
  if (row == row_) {
    consider(Param(s_.hpa, column));
    if (column == 0) consider(s_.cr);
  }
  if (row == row_ && column_ >= 0) {
    if (column == column_ + 1) consider(s_.cuf1);
    if (column > column_) consider(Param(s_.cuf, column - column_));
    if (column == column_ - 1) consider(s_.cub1);
  }
  if (row != row_ && row_ >= 0 && column == column_) consider(Param(s_.vpa, row));
  if (row != row_ && column == 0 && !s_.cr.empty() && !s_.vpa.empty()) {
    consider(s_.cr + Param(s_.vpa, row));
  }
  return best;
}

std::string TerminalWriter::TextOnTheWay(int row, int column,
                                         const std::vector<CellLook>& wanted) const {
  if (row != row_ || column_ < 0 || column <= column_ || column - column_ > 8 ||
      !attributes_known_) {
    return {};
  }
  std::string again;
  for (int c = column_; c < column; ++c) {
    const CellLook& look = wanted[Index(row, c)];
    Attributes a = AttributesOf(look);
    if (!colours_) a.foreground = a.background = -1;
    if (!(a == attributes_) || !(shown_[Index(row, c)] == look)) return {};
    AppendUtf8(again, look.glyph);
  }
  return again;
}

void TerminalWriter::MoveTo(int row, int column, const std::vector<CellLook>& wanted) {
  if (row == row_ && column == column_) return;
  const std::string best = CheapestMove(row, column);
  // Cells on the way that already show what they should, in the current
  // attributes, may simply be written again: text, not a move, so the
  // attributes stay as they are.
  const std::string again = TextOnTheWay(row, column, wanted);
  if (!again.empty() && (best.empty() || again.size() < best.size())) {
    out_ += again;
    column_ = column;
    return;
  }
  if (best.empty()) return;
  // Without msgr, attributes must be off while the cursor moves.
  if (!s_.msgr && attributes_known_ &&
      (attributes_.bold || attributes_.dim || attributes_.blink || attributes_.reverse)) {
    out_ += s_.sgr0;
    ForgetAttributes();
  }
  out_ += best;
  row_ = row;
  column_ = column;
}

void TerminalWriter::PlaceCursor(int row, int column) { MoveTo(row, column, shown_); }

void TerminalWriter::PutGlyph(int row, int column, const CellLook& look) {
  const bool last = column == columns_ - 1;
  if (last && row == rows_ - 1 && s_.am && !s_.xenl) {
    // Writing there would scroll the whole terminal: only with the margin
    // not wrapping, or not at all.
    if (s_.rmam.empty() || s_.smam.empty()) return;
    out_ += s_.rmam;
    AppendUtf8(out_, look.glyph);
    out_ += s_.smam;
  } else {
    AppendUtf8(out_, look.glyph);
  }
  shown_[Index(row, column)] = look;
  if (last) {
    // At the margin the cursor waits to wrap, or has wrapped.
    row_ = column_ = -1;
  } else {
    column_ = column + 1;
  }
}

bool TerminalWriter::Erases(const CellLook& look) const {
  if (look.glyph != U' ' || look.reverse) return false;
  return s_.bce || !colours_ || (look.foreground < 0 && look.background < 0);
}

CellLook TerminalWriter::Uncovered() const {
  CellLook blank{U' ', -1, -1};
  // Without back-colour erase the terminal blanks in its own colours.
  if (!s_.bce || !colours_) return blank;
  if (!attributes_known_ || attributes_.foreground == kUnknownColour ||
      attributes_.background == kUnknownColour) {
    blank.glyph = kUnknownGlyph;
    return blank;
  }
  blank.foreground = attributes_.foreground;
  blank.background = attributes_.background;
  return blank;
}

int TerminalWriter::Erase(int row, int column, const std::vector<CellLook>& wanted) {
  const CellLook& look = wanted[Index(row, column)];
  if (!Erases(look)) return 0;
  int end = column + 1;
  while (end < columns_ && wanted[Index(row, end)] == look) ++end;
  // What writing the run costs: its cells that differ.
  int differ = 0;
  for (int k = column; k < end; ++k) differ += shown_[Index(row, k)] == look ? 0 : 1;
  std::string erase;
  if (end == columns_) erase = s_.el;
  const std::string chars = Param(s_.ech, end - column);
  // After erasing characters the cursor has yet to move past them.
  if (!chars.empty() && (erase.empty() || chars.size() + 4 < erase.size())) erase = chars;
  if (erase.empty() || erase.size() + 4 >= static_cast<std::size_t>(differ)) return 0;
  MoveTo(row, column, wanted);
  SetAttributes(AttributesOf(look));
  out_ += erase;
  std::fill(shown_.begin() + static_cast<std::ptrdiff_t>(Index(row, column)),
            shown_.begin() + static_cast<std::ptrdiff_t>(Index(row, end)), look);
  return end - column;
}

void TerminalWriter::Paint(const std::vector<CellLook>& wanted_in) {
  std::vector<CellLook> wanted = wanted_in;
  if (!colours_) {
    for (CellLook& look : wanted) look.foreground = look.background = -1;
  }
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      const CellLook& look = wanted[Index(r, c)];
      if (shown_[Index(r, c)] == look) continue;
      if (int erased = Erase(r, c, wanted); erased > 0) {
        c += erased - 1;
        continue;
      }
      MoveTo(r, c, wanted);
      SetAttributes(AttributesOf(look));
      PutGlyph(r, c, look);
    }
  }
}

bool TerminalWriter::CanMove() const {
  const bool region = !s_.csr.empty() && !s_.cup.empty() && (!s_.ind.empty() || !s_.indn.empty()) &&
                      (!s_.ri.empty() || !s_.rin.empty());
  const bool edit_lines =
      !s_.cup.empty() && (!s_.il.empty() || !s_.il1.empty()) && (!s_.dl.empty() || !s_.dl1.empty());
  return region || edit_lines;
}

std::string TerminalWriter::Times(const std::string& one, const std::string& many, int n) {
  if (!many.empty() && (one.empty() || n > 1)) {
    std::string s = Param(many, n);
    if (one.empty() || s.size() < one.size() * static_cast<std::size_t>(n)) return s;
  }
  return Repeat(one, n);
}

std::string TerminalWriter::RegionMove(int top, int bottom, int by) const {
  const int n = std::abs(by);
  const std::string step = by > 0 ? Times(s_.ind, s_.indn, n) : Times(s_.ri, s_.rin, n);
  if (s_.csr.empty() || step.empty()) return {};
  return Param(s_.csr, top, bottom) + Param(s_.cup, by > 0 ? bottom : top, 0) + step +
         Param(s_.csr, 0, rows_ - 1);
}

std::string TerminalWriter::LineMove(int top, int bottom, int by, int* row) const {
  const int n = std::abs(by);
  const std::string remove = Times(s_.dl1, s_.dl, n), insert = Times(s_.il1, s_.il, n);
  if (remove.empty() || insert.empty()) return {};
  // Lines below the bottom row that the deletion pulls up are pushed back
  // down by the insertion; at the terminal's bottom there are none.
  const bool to_bottom = bottom == rows_ - 1;
  if (by > 0) {
    *row = to_bottom ? top : bottom - n + 1;
    return Param(s_.cup, top, 0) + remove +
           (to_bottom ? "" : Param(s_.cup, bottom - n + 1, 0) + insert);
  }
  *row = top;
  return (to_bottom ? "" : Param(s_.cup, bottom - n + 1, 0) + remove) + Param(s_.cup, top, 0) +
         insert;
}

void TerminalWriter::Move(int top, int bottom, int by) {
  const int n = std::abs(by);
  if (n == 0 || n > bottom - top) return;
  // A scrolling region around the block, or lines deleted on one side of
  // it and inserted on the other, whichever is shorter.
  int row = -1;
  const std::string region = RegionMove(top, bottom, by);
  const std::string edits = LineMove(top, bottom, by, &row);
  const bool by_lines = !edits.empty() && (region.empty() || edits.size() < region.size());
  if (!by_lines && region.empty()) return;
  out_ += by_lines ? edits : region;
  // Inserting or deleting lines keeps the cursor's row (its column is the
  // terminal's affair); setting a scrolling region leaves it anywhere.
  row_ = by_lines ? row : -1;
  column_ = -1;
  const CellLook blank = Uncovered();
  auto row_at = [this](int r) { return shown_.begin() + static_cast<std::ptrdiff_t>(Index(r, 0)); };
  if (by > 0) {
    std::move(row_at(top + n), row_at(bottom + 1), row_at(top));
    std::fill(row_at(bottom - n + 1), row_at(bottom + 1), blank);
  } else {
    std::move_backward(row_at(top), row_at(bottom + 1 - n), row_at(bottom + 1));
    std::fill(row_at(top), row_at(top + n), blank);
  }
}

std::string TerminalWriter::Take() {
  std::string bytes;
  bytes.swap(out_);
  return bytes;
}

}  // namespace talemo
