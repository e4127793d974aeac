// The halving search by which a link finds its KeyRecord in the key file.
// The viewer follows links with it; the builder runs the same search over
// the keys it writes, to tell which of two equal keys a link reaches.
#pragma once

#include <algorithm>
#include <string_view>

namespace talemo {

// The sought text against a KeyText without its filling, in the order the
// key file is sorted in: unsigned bytes, the shorter text filled with
// blanks as a KeyText is. A text that is the start of a longer one is the
// smaller, but where the longer goes on with a PC glyph below the blank
// (a section sign, code 21), as the sort puts it; texts equal but for
// trailing blanks the shorter the smaller, so no other text equals a key.
inline int CompareLookupText(std::string_view sought, std::string_view key) {
  const std::size_t n = std::max(sought.size(), key.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(i < sought.size() ? sought[i] : ' ');
    const auto y = static_cast<unsigned char>(i < key.size() ? key[i] : ' ');
    if (x != y) return x < y ? -1 : 1;
  }
  if (sought.size() == key.size()) return 0;
  return sought.size() < key.size() ? -1 : 1;
}

// Searches records 1..count, sorted ascending. `compare(n, &result)`
// compares the sought text with record n (result <0, 0, >0) and returns
// false when the record cannot be read, which ends the search. Returns the
// number of the record found, or 0. Among equal records it lands on the
// one its halving meets first, not necessarily the first of them.
template <typename Compare>
int SearchKeyRecords(int count, Compare compare) {
  if (count < 1) return 0;
  int lo = 1;
  int hi = count;
  auto last_try = [&](int n) {
    int result = 0;
    return compare(n, &result) && result == 0 ? n : 0;
  };
  for (;;) {
    const int mid = lo + (hi - lo) / 2;
    int result = 0;
    if (!compare(mid, &result)) return 0;
    if (result == 0) return mid;
    if (result < 0) {
      if (hi - lo <= 2) return last_try(lo);
      hi = mid;
    } else {
      if (hi - lo <= 2) return last_try(hi);
      lo = mid;
    }
  }
}

}  // namespace talemo
