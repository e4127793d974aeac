// Capitals as the viewer's searches and links form them: only a to z
// change; every other byte (code page 437 letters included) stays.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talemo {

// In place, over a whole buffer; branch-free so that the compiler turns it
// into vector code for the full-text search.
inline void CapitalsInPlace(char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    bytes[i] = static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26) ? 32 : 0));
  }
}

inline std::string Capitals(std::string_view text) {
  std::string out(text);
  CapitalsInPlace(out.data(), out.size());
  return out;
}

}  // namespace talemo
