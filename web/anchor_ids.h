// The ids that anchors get on their pages. An id is formed from the
// anchor's KeyText alone, so a rebuild of the same source gives the same
// ids and links from elsewhere keep working: "k-", then the KeyText without
// its trailing blanks, capitals and digits as they are and every other byte
// as "_" and two hex digits (one KeyText, one id, and nothing but ASCII
// letters, digits, "-" and "_"). Two anchors of the same KeyText on one
// page are told apart by "-2", "-3", ... in the order of their lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talemo {

std::string AnchorIdOf(std::string_view key_text);

// An anchor line of the site: its line in the text file, the entry (page)
// it lies in and the KeyText of the first key record that names it.
struct AnchorLine {
  int64_t line = 0;
  int entry = 0;
  std::string key_text;
};

// The id of each anchor line, keyed by its text-file line; a line named
// by several key records gets one id.
std::unordered_map<int64_t, std::string> AssignAnchorIds(std::vector<AnchorLine> anchors);

}  // namespace talemo
