// Text operations of the primitives: fields at delimiters, blanks outside
// quotes, lengths and month names. Texts are byte strings; positions are
// 1-based as the programs count them.
#include "primitives/text_fields.h"

#include <string>

namespace talemo {
namespace {

bool IsFieldBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";

}  // namespace

std::string NextWord(int& position, std::string_view text, std::string_view delimiters) {
  const std::size_t start = position > 1 ? static_cast<std::size_t>(position - 1) : 0;
  if (start >= text.size()) return {};
  std::size_t i = start;
  // Leading blanks belong to the field and are never delimiters, even when
  // the delimiter set holds a blank.
  while (i < text.size() && IsFieldBlank(text[i])) ++i;
  while (i < text.size() && delimiters.find(text[i]) == std::string_view::npos) ++i;
  std::string field(text.substr(start, i - start));
  // After the delimiter, or just past the end when the text ran out.
  position = static_cast<int>(i < text.size() ? i + 2 : text.size() + 1);
  return field;
}

std::string StripSpaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool inside = false;
  for (char c : text) {
    if (c == '"') inside = !inside;
    if (c == ' ' && !inside) continue;
    result.push_back(c);
  }
  return result;
}

int StrLen(std::string_view text) { return static_cast<int>(text.size()); }

std::string MonthName(int month) {
  const int m = month & 0xFF;
  if (m < 1 || m > 12) return {};
  return std::string(kMonths.substr(3 * static_cast<std::size_t>(m - 1), 3));
}

}  // namespace talemo
