// Greedy filling, word by word.
#include "importer/text_fill.h"

namespace talemo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

using Word = std::vector<Piece>;

// LineWidth takes a whole line, so the word is copied into a temporary one. Words and finished
// lines are thus measured by the same rule, links and anchors included.
std::size_t WordWidth(const Word& word) {
  SourceLine line;
  line.pieces = word;
  return LineWidth(line);
}

// Joins neighbouring text pieces, so a prefix, blanks and plain words grow into one piece. A link
// or anchor ends that run and stays a piece of its own.
void Append(std::vector<Piece>& pieces, const Piece& piece) {
  if (piece.kind == PieceKind::kText && !pieces.empty() && pieces.back().kind == PieceKind::kText) {
    pieces.back().text += piece.text;
  } else {
    pieces.push_back(piece);
  }
}

// A word is a run of pieces with no blank between them: the text "see ", a link and the text "."
// give two words, "see" and the link with its full stop. Blanks inside a link are never looked at,
// which keeps it whole.
std::vector<Word> Words(const std::vector<Piece>& pieces) {
  std::vector<Word> words(1);
  for (const Piece& piece : pieces) {
    if (piece.kind != PieceKind::kText) {
      words.back().push_back(piece);
      continue;
    }
    std::size_t at = 0;
    while (at < piece.text.size()) {
      if (IsBlank(piece.text[at])) {
        // Leading blanks, or blanks ending one piece and starting the next, must not leave an
        // empty word behind.
        if (!words.back().empty()) words.emplace_back();
        while (at < piece.text.size() && IsBlank(piece.text[at])) ++at;
        continue;
      }
      std::size_t end = at;
      while (end < piece.text.size() && !IsBlank(piece.text[end])) ++end;
      Append(words.back(), {PieceKind::kText, piece.text.substr(at, end - at)});
      at = end;
    }
  }
  // Trailing blanks or empty input leave an open word with nothing in it; kept, it would add a
  // stray blank or a line holding only the prefix.
  if (words.back().empty()) words.pop_back();
  return words;
}

}  // namespace

std::vector<SourceLine> FillPieces(const std::vector<Piece>& pieces,
                                   const std::string& first_prefix, const std::string& indent,
                                   const Origin& origin, std::size_t width) {
  std::vector<SourceLine> lines;
  SourceLine line;
  std::size_t used = 0;
  bool empty = true;
  for (const Word& word : Words(pieces)) {
    const std::size_t w = WordWidth(word);
    // The 1 is the joining blank: at width 10 with 6 columns used, a word of 3 fits and one of 4
    // starts a new line. Testing `empty` first keeps an overlong first word from pushing out an
    // empty line.
    if (!empty && used + 1 + w > width) {
      lines.push_back(std::move(line));
      line = SourceLine{};
      empty = true;
    }
    if (empty) {
      // No line has been stored until the first break, so this picks the prefix of the opening
      // line. The prefix counts towards the width and is joined without a blank, so it must bring
      // its own spacing.
      const std::string& prefix = lines.empty() ? first_prefix : indent;
      line.origin = origin;
      if (!prefix.empty()) Append(line.pieces, {PieceKind::kText, prefix});
      used = TextWidth(prefix);
      empty = false;
    } else {
      Append(line.pieces, {PieceKind::kText, " "});
      ++used;
    }
    for (const Piece& piece : word) Append(line.pieces, piece);
    used += w;
  }
  if (!empty) lines.push_back(std::move(line));
  return lines;
}

}  // namespace talemo
