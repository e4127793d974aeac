// Capitals as every program forms them (keys and searches, DOS names,
// settings, command words): only a to z change; every other byte (code
// page 437 letters included) stays, whatever the host's locale says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talemo {

inline char Capital(char byte) {
  const unsigned char c = static_cast<unsigned char>(byte);
  return static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26) ? 32 : 0));
}

// In place, over a whole buffer, for the full-text search. Blocks of a
// fixed 64 bytes are what the compiler turns into vector code even at -O2
// (its cheapest cost model takes only loops of a known trip count).
inline void CapitalsInPlace(char* bytes, std::size_t count) {
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    char* block = bytes + i;
    for (std::size_t j = 0; j < kBlock; ++j) block[j] = Capital(block[j]);
  }
  for (; i < count; ++i) bytes[i] = Capital(bytes[i]);
}

inline std::string Capitals(std::string_view text) {
  std::string out(text);
  CapitalsInPlace(out.data(), out.size());
  return out;
}

// Whether `text` ends with `tail` when put in capitals; `tail` is in
// capitals already.
inline bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  const std::string_view end = text.substr(text.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (Capital(end[i]) != tail[i]) return false;
  return true;
}

// Whether two texts are the same in capitals.
inline bool SameInCapitals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Capital(a[i]) != Capital(b[i])) return false;
  return true;
}

}  // namespace talemo
