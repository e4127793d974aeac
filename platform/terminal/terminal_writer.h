// What the terminal shows, cell by cell, and the fewest bytes that make it
// show a new picture: cursor moves, attribute changes in one sequence,
// erasing runs of blanks where the terminal fills them with the current
// background, and moving a block of rows by scrolling a region of the
// terminal or deleting and inserting lines. The bytes are built from the
// terminal's terminfo strings and collected here; the caller writes them.
// Rows and columns are those of the whole terminal, 0-based.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/cell_look.h"

namespace talemo {

// The terminfo strings and flags the writer uses; an empty string is a
// capability the terminal lacks.
struct TerminalStrings {
  std::string cup, hpa, vpa, cuf, cuf1, cub1, cr;
  std::string csr, ind, indn, ri, rin, il, il1, dl, dl1;
  std::string ech, el, clear;
  std::string sgr0, op, setaf, setab, setf, setb, bold, dim, blink, rev;
  std::string rmam, smam;
  // Erasing fills with the current background; attributes may stay on
  // while the cursor moves; the right margin wraps; and with xenl, the
  // wrap waits for the next character.
  bool bce = false, msgr = false, am = false, xenl = false;

  // Those of the terminal curses set up.
  static TerminalStrings OfTerminal();
};

// `capability` without its padding ("$<5>", "$<2*/>"): the delays that
// slow terminals once needed between bytes. The bytes go straight out,
// never through tputs, so padding left in would show as text; today's
// terminals and the lines to them keep up without it.
std::string WithoutPadding(std::string capability);

class TerminalWriter {
 public:
  // A terminal of `rows` x `columns` whose picture is unknown; `colours`
  // false for a terminal that shows attributes only.
  void Start(const TerminalStrings& strings, int rows, int columns, bool colours);

  // Attributes back to the terminal's own, then the whole terminal blank.
  void Clear();
  // Whether Move can move rows on this terminal.
  bool CanMove() const;
  // Rows `top` to `bottom` move up by `by` rows (down when negative); the
  // rows this uncovers are left blank.
  void Move(int top, int bottom, int by);
  // Draws the cells of `wanted` (rows x columns, row by row) that differ
  // from what the terminal shows. Colours of -1 are the terminal's own.
  void Paint(const std::vector<CellLook>& wanted);
  void PlaceCursor(int row, int column);
  // Attributes back to the terminal's own (before handing it over).
  void Plain();

  // The bytes collected since the last call.
  std::string Take();

 private:
  struct Attributes {
    int foreground = -1, background = -1;
    bool bold = false, dim = false, blink = false, reverse = false;
    bool operator==(const Attributes&) const = default;
  };
  static Attributes AttributesOf(const CellLook& look);
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }
  // The cheapest way there from where the cursor is, given what the
  // terminal shows (a short run of cells already right in the current
  // attributes may be written again instead of a move).
  void MoveTo(int row, int column, const std::vector<CellLook>& wanted);
  std::string CheapestMove(int row, int column) const;
  // The glyphs from the cursor to `column` when they may be written again.
  std::string TextOnTheWay(int row, int column, const std::vector<CellLook>& wanted) const;
  void SetAttributes(const Attributes& wanted);
  void AddColours(const Attributes& wanted, std::vector<std::string>& pieces) const;
  // Erases the run of blanks from `column` when that is cheaper than
  // writing it; the number of cells erased, 0 when not.
  int Erase(int row, int column, const std::vector<CellLook>& wanted);
  // `one` n times, or `many` with n.
  static std::string Times(const std::string& one, const std::string& many, int n);
  std::string RegionMove(int top, int bottom, int by) const;
  // Also sets `row` to the cursor's row afterwards.
  std::string LineMove(int top, int bottom, int by, int* row) const;
  void PutGlyph(int row, int column, const CellLook& look);
  // Whether a run of `look` can be made by erasing.
  bool Erases(const CellLook& look) const;
  // What a row uncovered by a move holds.
  CellLook Uncovered() const;
  void ForgetAttributes();

  TerminalStrings s_;
  int rows_ = 0, columns_ = 0;
  bool colours_ = false;
  std::vector<CellLook> shown_;
  int row_ = -1, column_ = -1;  // the cursor; -1 when not known
  bool attributes_known_ = false;
  Attributes attributes_;
  std::string out_;
};

}  // namespace talemo
