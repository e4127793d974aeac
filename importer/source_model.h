// The source that TAL_IMP writes, held before its marker characters are
// chosen: entries of lines, each line a row of pieces (plain text, an
// anchor, a link) or a window-end rule, with the input place it comes
// from. All text is UTF-8; widths count characters, as the builder does.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace talemo {

// Where a line of the source comes from: a file as the user named it (or
// as found below a folder the user named) and its line, 0 for none.
struct Origin {
  std::string file;
  int64_t line = 0;
  // The line counts lines of the page's rendering, not of the file (a
  // manual page).
  bool rendered = false;
};

// "FILE:LINE" (or "FILE" without a line) for a message.
std::string PlaceOf(const Origin& origin);

enum class PieceKind { kText, kAnchor, kLink };
struct Piece {
  PieceKind kind = PieceKind::kText;
  std::string text;  // for an anchor or a link, what stands between its markers
  bool operator==(const Piece&) const = default;
};

struct SourceLine {
  std::vector<Piece> pieces;
  bool rule = false;  // a window-end line, drawn once WDW_END is known
  Origin origin;
};

struct SourceEntry {
  std::string title;  // the entry's first line, plain text
  Origin origin;
  std::vector<SourceLine> lines;  // after the title line
};

// Characters of UTF-8 text (a byte that is no UTF-8 counts as one).
std::size_t TextWidth(std::string_view text);
// Tabs as blanks up to the next stop of 8 columns, as the builder takes
// them, so that text keeps its layout when it is indented.
std::string ExpandTabs(std::string_view text);
// The columns a line takes: each marker one column.
std::size_t LineWidth(const SourceLine& line);

// Lines of plain text.
SourceLine TextLine(std::string text, Origin origin);
SourceLine RuleLine(Origin origin);

// A to z, blanks outside quotes: the text a link to `text` is looked up
// by, as the builder and the viewer form it from the characters' glyphs.
std::string LookupTextOf(std::string_view text);

// The anchor texts of one source: each must give a key that no other
// anchor gives and that is no longer than a key can be (40 characters
// after forming), or links to it could not find it.
class AnchorNames {
 public:
  // `wanted` itself when it fits and is free, else the longest start of it
  // (whole words where it can) that fits with a number " 2", " 3", ...
  // after it. The text is taken.
  std::string Claim(std::string_view wanted);
  bool Taken(std::string_view text) const { return keys_.count(LookupTextOf(text)) > 0; }

 private:
  std::set<std::string> keys_;
  // For each text claimed, the number its last claim ended at: the ones
  // before are taken for good, so a thousand equal headings are not a
  // million tries.
  std::map<std::string, int, std::less<>> tried_;
};

}  // namespace talemo
