// Slugs and the clash rule of page names.
#include "web/page_names.h"

#include <cstdio>
#include <unordered_set>

namespace talemo {
namespace {

constexpr std::size_t kLongestSlug = 60;

// The plain letters of the PC's accented letters, codes 128 to 165 ("" for
// a sign among them).
constexpr std::string_view kPlainLetters[] = {
    "c", "u", "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "a", "a", "e", "ae", "ae",
    "o", "o", "o", "u", "u", "y", "o", "u", "",  "",  "",  "",  "f", "a", "i", "o", "u", "n",  "n"};

bool Reserved(const std::string& slug) {
  // These two would overwrite nothing only if kept from entries, so PageNames gives such a slug a
  // number.
  if (slug == "index" || slug == "all-entries") return true;
  // e00001 and on: the numbered names, which --numbered-pages writes.
  if (slug.size() < 6 || slug[0] != 'e') return false;
  // Six characters is the shortest numbered name, "e" and five digits: "e00001" is reserved,
  // "e1234" is not.
  for (std::size_t i = 1; i < slug.size(); ++i)
    if (slug[i] < '0' || slug[i] > '9') return false;
  return true;
}

}  // namespace

std::string SlugOf(std::string_view text) {
  std::string slug;
  bool gap = false;
  auto add = [&](std::string_view letters) {
    // The hyphen waits for the next letter, so a run of signs gives one and leading signs give
    // none.
    if (gap && !slug.empty()) slug += '-';
    gap = false;
    slug += letters;
  };
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') {
      const char lower = static_cast<char>(b - 'A' + 'a');
      add(std::string_view(&lower, 1));
    } else if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
      add(std::string_view(&c, 1));
    } else if (b >= 128 && b < 128 + std::size(kPlainLetters) && !kPlainLetters[b - 128].empty()) {
      add(kPlainLetters[b - 128]);
    } else {
      gap = true;
    }
    // One step can add a hyphen and two letters, so the slug may pass the limit here. With 59
    // characters, a gap and "a" make 61; the loop below cuts to 60, then drops the bare hyphen,
    // leaving 59.
    if (slug.size() >= kLongestSlug) break;
  }
  while (slug.size() > kLongestSlug || (!slug.empty() && slug.back() == '-')) slug.pop_back();
  return slug.empty() ? std::string("entry") : slug;
}

std::vector<std::string> PageNames(const std::vector<std::string>& slugs) {
  // Collected before any name is given, so that a number never takes a later entry's own slug:
  // "map", "map", "map-2" become map.html, map-3.html and map-2.html.
  std::unordered_set<std::string> own;
  for (const std::string& s : slugs)
    if (!Reserved(s)) own.insert(s);
  std::unordered_set<std::string> given;
  std::vector<std::string> names;
  names.reserve(slugs.size());
  for (const std::string& s : slugs) {
    std::string name = s;
    if (Reserved(s) || given.count(s)) {
      for (int n = 2;; ++n) {
        name = s + "-" + std::to_string(n);
        if (!own.count(name) && !given.count(name) && !Reserved(name)) break;
      }
    }
    // Numbered names are recorded too, so that later entries steer clear of them.
    given.insert(name);
    names.push_back(name + ".html");
  }
  return names;
}

std::string NumberedPageName(int entry) {
  char name[32];
  // Five digits are a minimum: entry 100000 gives "e100000.html", which Reserved also covers.
  std::snprintf(name, sizeof name, "e%05d.html", entry);
  return name;
}

}  // namespace talemo
