// The source model's small rules: widths, places and anchor names.
#include "importer/source_model.h"

#include "database/records.h"
#include "database/source_charset.h"
#include "platform/cp437.h"

namespace talemo {
namespace {

// Measures text in characters, words input places, builds lines and hands out anchor names. A name
// is judged by its lookup key, not by its own length: Claim asks Shortened for a candidate,
// Shortened cuts until the key from LookupTextOf fits kKeyWidth, and Claim keeps the first key not
// yet in its set. Cuts fall between characters as NextUtf8 finds them.
constexpr std::size_t kKeyWidth = key_layout::kKeyTextWidth;

// The start of `text` of `characters` characters.
std::string_view FirstCharacters(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < characters && at < text.size(); ++n) {
    const Utf8Char c = NextUtf8(text.substr(at));
    // A length of 0 still moves on one byte, so the loop ends and counts as TextWidth does.
    at += c.length == 0 ? 1 : c.length;
  }
  return text.substr(0, at);
}

// `text` shortened until `text + suffix` forms a key that fits: whole
// words off its end first, then characters.
std::string Shortened(std::string_view text, const std::string& suffix) {
  std::string cut(text);
  // Measured with the suffix in place, as the number needs room in the key too.
  while (LookupTextOf(cut + suffix).size() > kKeyWidth) {
    const std::size_t blank = cut.find_last_of(' ');
    if (blank != std::string::npos && blank > 0) {
      cut.resize(blank);
      while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    } else {
      const std::size_t characters = TextWidth(cut);
      // The last character is never cut, even if the key is still too long; Claim tests the size
      // again.
      if (characters <= 1) break;
      cut = std::string(FirstCharacters(cut, characters - 1));
    }
  }
  return cut + suffix;
}

}  // namespace

std::string PlaceOf(const Origin& origin) {
  if (origin.line <= 0) return origin.file;
  if (origin.rendered)
    return origin.file + " (line " + std::to_string(origin.line) + " of its rendering)";
  return origin.file + ":" + std::to_string(origin.line);
}

std::size_t TextWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size(); ++width) {
    const Utf8Char c = NextUtf8(text.substr(at));
    at += c.length == 0 ? 1 : c.length;
  }
  return width;
}

std::string ExpandTabs(std::string_view text) {
  constexpr std::size_t kTabStop = 8;
  std::string out;
  std::size_t column = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '\t') {
      // From column 3 this is (3 / 8 + 1) * 8 = 8, five blanks; from column 8 it is 16, so a tab
      // gives at least one.
      const std::size_t to = (column / kTabStop + 1) * kTabStop;
      out.append(to - column, ' ');
      column = to;
      ++at;
      continue;
    }
    const Utf8Char c = NextUtf8(text.substr(at));
    const std::size_t length = c.length == 0 ? 1 : c.length;
    out.append(text.substr(at, length));
    at += length;
    ++column;
  }
  return out;
}

std::size_t LineWidth(const SourceLine& line) {
  std::size_t width = 0;
  for (const Piece& piece : line.pieces) {
    width += TextWidth(piece.text) + (piece.kind == PieceKind::kText ? 0 : 2);
  }
  return width;
}

SourceLine TextLine(std::string text, Origin origin) {
  SourceLine line;
  if (!text.empty()) line.pieces.push_back({PieceKind::kText, std::move(text)});
  line.origin = std::move(origin);
  return line;
}

SourceLine RuleLine(Origin origin) {
  SourceLine line;
  line.rule = true;
  line.origin = std::move(origin);
  return line;
}

std::string LookupTextOf(std::string_view text) {
  std::string glyphs;
  DecodeFault fault;
  // Text that cannot be decoded forms its key from its own bytes.
  if (!DecodeSourceLine(text, &glyphs, nullptr, &fault)) glyphs = std::string(text);
  return FormLookupText(glyphs);
}

std::string AnchorNames::Claim(std::string_view wanted) {
  std::string text(wanted);
  // A reference, so ++n is kept in the map. Claimed three times, "Notes" gives "Notes", "Notes 2"
  // and "Notes 3", the third claim starting at 2.
  int& n = tried_.try_emplace(text, 1).first->second;
  for (;; ++n) {
    const std::string suffix = n == 1 ? std::string() : " " + std::to_string(n);
    std::string candidate = Shortened(text, suffix);
    std::string key = LookupTextOf(candidate);
    // The size is tested first, so a key that is too long never enters the set; insert then both
    // tests and takes it.
    if (key.size() <= kKeyWidth && keys_.insert(key).second) return candidate;
  }
}

}  // namespace talemo
