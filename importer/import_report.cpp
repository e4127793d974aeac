// Titles that fit the index.
#include "importer/import_report.h"

#include "platform/cp437.h"

namespace talemo {

// Drops leading blanks, returns a title that then fits unchanged, and otherwise walks it by UTF-8
// character so that no character is split.
std::string IndexTitle(const std::string& title, ImportReport& report) {
  constexpr std::size_t kTitleWidth = 78;
  std::string t = title;
  const std::size_t first = t.find_first_not_of(' ');
  t.erase(0, first == std::string::npos ? t.size() : first);
  if (TextWidth(t) <= kTitleWidth) return t;
  ++report.titles_shortened;
  std::size_t at = 0, kept = 0, blank = 0;
  for (std::size_t n = 0; n < kTitleWidth - 3 && at < t.size(); ++n) {
    const Utf8Char c = NextUtf8(std::string_view(t).substr(at));
    at += c.length == 0 ? 1 : c.length;
    // A word ending exactly at the 75th character is still kept whole.
    if (at < t.size() && t[at] == ' ') blank = at;
    kept = at;
  }
  // A blank at byte 39 or before would lose too much, so the cut then falls inside the word.
  t.resize(blank > kTitleWidth / 2 ? blank : kept);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t + "...";
}

}  // namespace talemo
