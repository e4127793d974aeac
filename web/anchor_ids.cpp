// Forming ids and telling equal ones of a page apart.
#include "web/anchor_ids.h"

#include <algorithm>
#include <map>

#include "database/records.h"

namespace talemo {

std::string AnchorIdOf(std::string_view key_text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string id = "k-";
  for (char c : TrimFill(key_text)) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) {
      id.push_back(c);
    } else {
      id.push_back('_');
      id.push_back(kHex[b >> 4]);
      id.push_back(kHex[b & 15]);
    }
  }
  return id;
}

std::unordered_map<int64_t, std::string> AssignAnchorIds(std::vector<AnchorLine> anchors) {
  // Page by page, line by line: the order that decides the suffixes. The
  // stable sort keeps the first key record of a line first.
  std::stable_sort(anchors.begin(), anchors.end(), [](const AnchorLine& a, const AnchorLine& b) {
    return a.entry != b.entry ? a.entry < b.entry : a.line < b.line;
  });
  std::unordered_map<int64_t, std::string> ids;
  std::map<std::string, int> seen;  // ids of the current page and how often
  int page = -1;
  for (const AnchorLine& a : anchors) {
    if (ids.count(a.line)) continue;
    if (a.entry != page) {
      page = a.entry;
      seen.clear();
    }
    std::string id = AnchorIdOf(a.key_text);
    // A KeyText never gives "-" after its "k-", so a suffixed id cannot
    // meet the id of another KeyText.
    const int n = ++seen[id];
    if (n > 1) id += "-" + std::to_string(n);
    ids.emplace(a.line, std::move(id));
  }
  return ids;
}

}  // namespace talemo
