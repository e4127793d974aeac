// The terminal writer's bytes, played on a small terminal of the ECMA-48
// kind (the sequences that xterm, tmux, screen and the Linux console
// share): after every drawing and every move of rows the terminal must
// show exactly the wanted cells, for terminals with and without
// back-colour erase, erasing of characters, scrolling regions or
// inserting and deleting lines.
#include "platform/terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace talemo {
namespace {

// Both factors are widened before the multiplication, so the arithmetic is in std::size_t. In 80
// columns, row 3 and column 10 give 3 * 80 + 10 = 250. Called with the row count and column 0 it
// gives the number of cells, which the pictures below use as their size.
std::size_t Index(int row, int column, int columns) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
         static_cast<std::size_t>(column);
}

// A terminal that understands what the writer sends with the strings
// below; anything else fails the test.
class PlayedTerminal {
 public:
  // The cells start as '?' in colours 3 on 5, a look that no test picture holds, so a cell that is
  // neither erased nor painted fails the first comparison.
  PlayedTerminal(int rows, int columns, bool bce)
      : rows_(rows),
        columns_(columns),
        bce_(bce),
        bottom_(rows - 1),
        cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
               CellLook{U'?', 3, 5}) {}

  // Cursor, pen, margins and pending wrap carry over from one call to the next, as on a real
  // terminal, so every batch has to be played once and in order. An escape sequence must lie whole
  // within one batch.
  void Play(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\x1b') {
        i = Escape(bytes, i + 1);
      } else if (c == '\r') {
        column_ = 0, wrap_ = false, ++i;
      } else if (c == '\n') {
        LineFeed(), ++i;
      } else if (c == '\b') {
        if (column_ > 0) --column_;
        wrap_ = false, ++i;
      } else {
        Utf8Char u = NextUtf8(std::string_view(bytes).substr(i));
        // Leaves Play on a byte that is no character; with a length of 0 the loop would never
        // advance.
        ASSERT_GT(u.length, 0u);
        Put(u.cp);
        i += u.length;
      }
    }
  }

  const CellLook& At(int r, int c) const { return cells_[Index(r, c, columns_)]; }

 private:
  CellLook& Cell(int r, int c) { return cells_[Index(r, c, columns_)]; }
  // What an erased or uncovered cell becomes. With back-colour erase it takes the colours of the
  // pen at that moment, otherwise the defaults (-1); bold, dim, blink and reverse are never taken
  // over.
  CellLook Blank() const {
    CellLook b{U' ', -1, -1};
    if (bce_) b.foreground = pen_.foreground, b.background = pen_.background;
    return b;
  }
  // A glyph in the last column leaves the cursor there and only sets wrap_; the next glyph is the
  // one that moves to the following row. In 80 columns, two glyphs from column 79 land in column
  // 79 and in column 0 below. Without this delay, filling the bottom right cell would scroll the
  // whole picture.
  void Put(char32_t glyph) {
    if (wrap_) {
      column_ = 0;
      LineFeed();
    }
    CellLook look = pen_;
    look.glyph = glyph;
    Cell(row_, column_) = look;
    if (column_ == columns_ - 1) {
      wrap_ = true;
    } else {
      ++column_;
    }
  }
  // Moves the rows between the two inclusive margins one line per round, so a count larger than
  // the region just blanks it. The copy runs away from the edge that is overwritten first: for
  // rows 2 to 5 moved up, 3 goes to 2, 4 to 3, 5 to 4, then 5 is blanked. The other direction
  // needs the reverse order, or one row would be copied over all.
  void Scroll(int top, int bottom, int by) {  // up when positive
    for (int k = 0; k < (by > 0 ? by : -by); ++k) {
      if (by > 0) {
        for (int r = top; r < bottom; ++r) Row(r, r + 1);
        Clear(bottom);
      } else {
        for (int r = bottom; r > top; --r) Row(r, r - 1);
        Clear(top);
      }
    }
  }
  void Row(int to, int from) {
    for (int c = 0; c < columns_; ++c) Cell(to, c) = Cell(from, c);
  }
  void Clear(int r) {
    for (int c = 0; c < columns_; ++c) Cell(r, c) = Blank();
  }
  // Keeps the column. Only the bottom margin scrolls; a cursor below the region moves down to the
  // last row and then stays there.
  void LineFeed() {
    wrap_ = false;
    if (row_ == bottom_) {
      Scroll(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
      ++row_;
    }
  }
  // Parameters apply from left to right on top of the current pen, so a 0 drops only what came
  // before it. The pen's glyph stays a blank, since Put sets the real one.
  void Sgr(const std::vector<int>& p) {
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int v = p[k];
      if (v == 0) {
        pen_ = CellLook{U' ', -1, -1};
      } else if (v == 1) {
        pen_.bold = true;
      } else if (v == 2) {
        pen_.dim = true;
      } else if (v == 5) {
        pen_.blink = true;
      } else if (v == 7) {
        pen_.reverse = true;
      } else if (v >= 30 && v <= 37) {
        pen_.foreground = v - 30;
      } else if (v >= 40 && v <= 47) {
        pen_.background = v - 40;
      } else if (v >= 90 && v <= 97) {
        // The bright colours are numbered 8 to 15: 94 gives 94 - 90 + 8 = 12, the inverse of what
        // setaf in Xterm() does.
        pen_.foreground = v - 90 + 8;
      } else if (v >= 100 && v <= 107) {
        pen_.background = v - 100 + 8;
      } else if (v == 39) {
        pen_.foreground = -1;
      } else if (v == 49) {
        pen_.background = -1;
      } else {
        ADD_FAILURE() << "SGR " << v;
      }
    }
  }
  void Csi(char f, const std::vector<int>& p) {
    // A parameter that is missing or 0 counts as the fallback, so "\x1b[H" goes to the top left
    // and "\x1b[L" inserts one line.
    auto arg = [&p](std::size_t n, int fallback) {
      return n < p.size() && p[n] > 0 ? p[n] : fallback;
    };
    // Colour changes and erasures leave a pending wrap in place; every other sequence cancels it,
    // so that the next glyph lands where the cursor was put.
    if (f != 'm' && f != 'X' && f != 'K' && f != 'J') wrap_ = false;
    switch (f) {
      // Positions count from 1 on the wire and from 0 here: "\x1b[4;11H" is row 3, column 10.
      case 'H': row_ = arg(0, 1) - 1, column_ = arg(1, 1) - 1; break;
      case 'G': column_ = arg(0, 1) - 1; break;
      case 'd': row_ = arg(0, 1) - 1; break;
      case 'C': column_ = std::min(columns_ - 1, column_ + arg(0, 1)); break;
      case 'm': Sgr(p.empty() ? std::vector<int>{0} : p); break;
      case 'X':
        for (int c = column_; c < std::min(columns_, column_ + arg(0, 1)); ++c)
          Cell(row_, c) = Blank();
        break;
      case 'K':
        for (int c = column_; c < columns_; ++c) Cell(row_, c) = Blank();
        break;
      case 'J':
        for (int r = 0; r < rows_; ++r) Clear(r);
        break;
      // Setting the margins also sends the cursor home, so a writer that believed it still stood
      // at its old place would paint into the wrong cells.
      case 'r': top_ = arg(0, 1) - 1, bottom_ = arg(1, rows_) - 1, row_ = column_ = 0; break;
      case 'L':
      case 'M':
        // Inserting and deleting work from the cursor's row down to the bottom margin and do
        // nothing outside the region. Deleting pulls rows up, hence the positive count; inserting
        // pushes them down.
        if (row_ >= top_ && row_ <= bottom_)
          Scroll(row_, bottom_, f == 'M' ? arg(0, 1) : -arg(0, 1));
        column_ = 0;
        break;
      default: ADD_FAILURE() << "CSI " << f;
    }
  }
  // After ESC at `i`; returns the index after the sequence.
  std::size_t Escape(const std::string& b, std::size_t i) {
    // The mirror of LineFeed: at the top margin the region moves down and a blank row opens there,
    // elsewhere the cursor goes up one row.
    if (i < b.size() && b[i] == 'M') {  // reverse index
      wrap_ = false;
      if (row_ == top_) {
        Scroll(top_, bottom_, -1);
      } else if (row_ > 0) {
        --row_;
      }
      return i + 1;
    }
    if (i >= b.size() || b[i] != '[') {
      ADD_FAILURE() << "escape " << b.substr(i, 4);
      // Returning the end of the batch stops Play after the failure instead of printing the rest
      // of the sequence as text.
      return b.size();
    }
    std::vector<int> p;
    std::string number;
    std::size_t k = i + 1;
    // Tells "\x1b[m", which has no parameters, from a list with empty ones: ";" gives two zeros,
    // which arg then replaces by the fallbacks.
    bool any = false;
    for (; k < b.size() && ((b[k] >= '0' && b[k] <= '9') || b[k] == ';'); ++k) {
      any = true;
      if (b[k] == ';') {
        p.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += b[k];
      }
    }
    if (any) p.push_back(number.empty() ? 0 : std::stoi(number));
    // In a sequence cut off at the end this reads the string's terminating null, which Csi reports
    // as an unknown final byte.
    const char f = b[k];
    Csi(f, p);
    return k + 1;
  }

  int rows_, columns_;
  bool bce_;
  // The scrolling margins, counted from 0 and both inclusive; at first they span the whole screen.
  int top_ = 0, bottom_;
  int row_ = 0, column_ = 0;
  // Set while the cursor rests on a last column that has just been written.
  bool wrap_ = false;
  CellLook pen_{U' ', -1, -1};
  std::vector<CellLook> cells_;
};

// xterm's strings; the other terminals are xterm with some taken away.
TerminalStrings Xterm() {
  // The strings are in terminfo's parameter language. The %i adds 1 to the first two parameters,
  // so row 3 and column 10 are sent as 4 and 11.
  TerminalStrings t;
  t.cup = "\x1b[%i%p1%d;%p2%dH";
  t.hpa = "\x1b[%i%p1%dG";
  t.vpa = "\x1b[%i%p1%dd";
  t.cuf = "\x1b[%p1%dC";
  t.cuf1 = "\x1b[C";
  t.cub1 = "\b";
  t.cr = "\r";
  t.csr = "\x1b[%i%p1%d;%p2%dr";
  t.ind = "\n";
  t.ri = "\x1bM";
  t.il = "\x1b[%p1%dL";
  t.il1 = "\x1b[L";
  t.dl = "\x1b[%p1%dM";
  t.dl1 = "\x1b[M";
  t.ech = "\x1b[%p1%dX";
  t.el = "\x1b[K";
  t.clear = "\x1b[H\x1b[2J";
  t.sgr0 = "\x1b[m";
  t.op = "\x1b[39;49m";
  // Colours below 8 are sent as 30 to 37, the others as 90 to 97: colour 4 becomes 34, colour 12
  // becomes 94. The background string does the same with 40 and 100.
  t.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  t.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m";
  t.bold = "\x1b[1m";
  t.dim = "\x1b[2m";
  t.blink = "\x1b[5m";
  t.rev = "\x1b[7m";
  t.bce = t.msgr = t.am = t.xenl = true;
  return t;
}

// One terminal to test: the strings and colours go to the writer, while strings.bce also decides
// how PlayedTerminal erases.
struct Kind {
  const char* name;
  TerminalStrings strings;
  bool colours;
};

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  kinds.push_back({"xterm", Xterm(), true});
  // Erasing here leaves the default background, so a coloured blank run that was erased instead of
  // written shows up as a wrong cell.
  TerminalStrings no_bce = Xterm();  // as tmux and screen
  no_bce.bce = false;
  no_bce.ech.clear();
  kinds.push_back({"no back-colour erase", no_bce, true});
  TerminalStrings region_only = Xterm();
  region_only.il = region_only.il1 = region_only.dl = region_only.dl1 = "";
  region_only.msgr = false;
  kinds.push_back({"scrolling region only, no moves in standout", region_only, true});
  TerminalStrings lines_only = Xterm();
  lines_only.csr.clear();
  lines_only.hpa.clear();
  lines_only.vpa.clear();
  kinds.push_back({"lines only, no hpa or vpa", lines_only, true});
  TerminalStrings bare = Xterm();
  bare.csr = bare.il = bare.il1 = bare.dl = bare.dl1 = bare.ech = bare.el = "";
  kinds.push_back({"no moves of rows", bare, false});
  return kinds;
}

// A picture of runs of a few looks, as screens have: frames, blank runs,
// a bar of another colour.
std::vector<CellLook> Picture(std::mt19937& random, int rows, int columns) {
  static const CellLook kLooks[] = {
      {U' ', 7, 4},
      {U'a', 15, 4},
      {U'│', 15, 4},
      {U'b', 14, 4},
      {U' ', 0, 6},
      {U'c', 0, 6},
      {U' ', 7, 0},
      {U'd', 7, 0, true},
      {U' ', 7, 0, false, false, false, true},
      {U'e', 3, 1, false, true},
      {U'f', 2, 5, false, false, true},
  };
  std::vector<CellLook> cells;
  std::uniform_int_distribution<int> look(0, std::size(kLooks) - 1), run(1, 30);
  // The last run may go past the end of the screen; the resize below cuts it off.
  while (cells.size() < Index(rows, 0, columns)) {
    CellLook l = kLooks[look(random)];
    for (int n = run(random); n > 0; --n) {
      cells.push_back(l);
      // Letters change from cell to cell within a run, so text shifted by a column is noticed;
      // blanks and frame glyphs stay equal, which gives the writer long uniform runs.
      if (l.glyph != U' ' && l.glyph != U'│') l.glyph = U'a' + static_cast<char32_t>(random() % 26);
    }
  }
  cells.resize(Index(rows, 0, columns));
  return cells;
}

void ExpectShows(const PlayedTerminal& terminal, const std::vector<CellLook>& wanted, int rows,
                 int columns, bool colours, const std::string& where) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      CellLook want = wanted[Index(r, c, columns)];
      CellLook got = terminal.At(r, c);
      if (!colours) want.foreground = want.background = -1;
      // A blank shows its background (and reverse) only; an erased one
      // carries no other attribute.
      if (want.glyph == U' ' && got.glyph == U' ' && !want.reverse) {
        // Copying these fields from the wanted cell takes them out of the comparison; background
        // and reverse are still checked. A wanted reversed blank is compared in full, as its
        // foreground is what fills the cell.
        got.foreground = want.foreground;
        got.bold = want.bold, got.dim = want.dim, got.blink = want.blink;
      }
      ASSERT_EQ(got, want) << where << ": row " << r << ", column " << c << " shows '"
                           << static_cast<uint32_t>(got.glyph) << "' " << got.foreground << "/"
                           << got.background;
    }
  }
}

// The picture after a block of rows moved (as a list scrolls; the writer
// is told) and a row or two changed.
std::vector<CellLook> NextPicture(TerminalWriter& writer, const std::vector<CellLook>& picture,
                                  std::mt19937& random, int rows, int columns) {
  std::vector<CellLook> next = picture;
  // The block starts in rows 0 to 4 and ends at most 4 rows above the last, and moves by -3 to 3
  // rows.
  const int top = static_cast<int>(random() % 5),
            bottom = rows - 1 - static_cast<int>(random() % 5);
  const int by = static_cast<int>(random() % 7) - 3;
  if (by != 0 && writer.CanMove()) {
    writer.Move(top, bottom, by);
    for (int r = top; r <= bottom; ++r) {
      // A positive count moves rows up: with by = 2, row 5 takes old row 7. The source is the old
      // picture, not the one being changed, so the order of the rows does not matter. Rows with no
      // source inside the block get a look that no erase can produce, which the writer has to
      // paint.
      const int from = r + by;
      for (int c = 0; c < columns; ++c) {
        next[Index(r, c, columns)] =
            from >= top && from <= bottom ? picture[Index(from, c, columns)] : CellLook{U'x', 1, 2};
      }
    }
  }
  std::vector<CellLook> changes = Picture(random, 2, columns);
  // At most rows - 2, because two rows are copied in from here.
  const int changed = static_cast<int>(random() % static_cast<unsigned>(rows - 1));
  std::copy(changes.begin(), changes.end(),
            next.begin() + static_cast<std::ptrdiff_t>(Index(changed, 0, columns)));
  return next;
}

TEST(TerminalWriterTest, TheTerminalShowsTheWantedCellsAfterEveryDrawingAndMove) {
  for (const Kind& kind : Kinds()) {
    for (auto [rows, columns] : {std::pair{25, 80}, std::pair{30, 100}}) {
      // A fixed seed, so a failing step comes back the same on the next run.
      std::mt19937 random(7);
      TerminalWriter writer;
      writer.Start(kind.strings, rows, columns, kind.colours);
      PlayedTerminal terminal(rows, columns, kind.strings.bce);
      writer.Clear();
      std::vector<CellLook> picture = Picture(random, rows, columns);
      writer.Paint(picture);
      terminal.Play(writer.Take());
      ExpectShows(terminal, picture, rows, columns, kind.colours,
                  std::string(kind.name) + ", first");
      for (int step = 0; step < 60; ++step) {
        const std::string where = std::string(kind.name) + ", step " + std::to_string(step);
        // The move has to reach the writer before Paint, which compares against the rows as moved;
        // both then leave in a single batch.
        std::vector<CellLook> next = NextPicture(writer, picture, random, rows, columns);
        writer.Paint(next);
        // Now and then the cursor is left at a random place, so the next drawing cannot count on
        // where the last one ended.
        if (step % 5 == 0) {
          writer.PlaceCursor(static_cast<int>(random() % static_cast<unsigned>(rows)),
                             static_cast<int>(random() % static_cast<unsigned>(columns)));
        }
        terminal.Play(writer.Take());
        ExpectShows(terminal, next, rows, columns, kind.colours, where);
        picture = next;
      }
    }
  }
}

TEST(TerminalWriterTest, AOneLineScrollWritesTheMoveAndTheNewRowOnly) {
  // A document: a frame, rows of text, the uncovered row the only new one.
  constexpr int kRows = 25, kColumns = 80;
  auto row_of = [](int line) {
    std::vector<CellLook> row(kColumns, CellLook{U' ', 15, 4});
    row[0] = row[kColumns - 1] = CellLook{U'│', 15, 4};
    const std::string text = "line " + std::to_string(line) + " of the text";
    for (std::size_t i = 0; i < text.size(); ++i)
      row[1 + i].glyph = static_cast<unsigned char>(text[i]);
    return row;
  };
  auto screen = [&](int first) {
    std::vector<CellLook> cells;
    for (int r = 0; r < kRows; ++r) {
      std::vector<CellLook> row = row_of(first + r);
      cells.insert(cells.end(), row.begin(), row.end());
    }
    return cells;
  };
  TerminalWriter writer;
  writer.Start(Xterm(), kRows, kColumns, true);
  writer.Clear();
  writer.Paint(screen(0));
  // Discards the bytes of the first drawing, so that the comparison below sees those of the scroll
  // alone.
  writer.Take();
  writer.Move(0, kRows - 1, 1);
  writer.Paint(screen(1));
  // Delete the top line; the uncovered bottom row is blank in the current
  // colours (back-colour erase), which are the text's: the frame, the
  // text, a move past the blanks and the frame.
  EXPECT_EQ(writer.Take(), "\x1b[1;1H\x1b[M\r\x1b[25d│line 25 of the text\x1b[80G│");
}

// The cases fix the form of padding: a number, perhaps with a decimal, then optional '*' and '/',
// closed by '>'. It goes wherever it stands in the string, while a dollar sign before it stays, as
// in the last case.
TEST(TerminalWriterTest, PaddingIsTakenOutOfTheCapabilitiesAndNothingElse) {
  const struct {
    const char* capability;
    const char* sent;
  } kCases[] = {
      {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[0m\017$<2>", "\x1b[0m\017"},
      {"$<2.5*/>\x1b[L$<1*>", "\x1b[L"},
      {"\x1b[K$<3/>", "\x1b[K"},
      // Not padding: kept byte for byte.
      {"$<>", "$<>"},
      {"$<*>", "$<*>"},
      {"a$b", "a$b"},
      {"\x1b[m$<2", "\x1b[m$<2"},
      {"$$<5>", "$"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WithoutPadding(c.capability), c.sent) << c.capability;
  }
}

}  // namespace
}  // namespace talemo
