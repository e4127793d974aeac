// Fuzz target: the terminal key decoder, differentially: the bytes fed at
// once and fed in pieces (lengths drawn from the first two bytes) must give
// the same keys and mouse reports.
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

constexpr int64_t kLater = talemo::KeyDecoder::kEscapeTimeoutMicros + 1;

std::vector<talemo::TerminalInput> Decode(std::string_view bytes, uint32_t seed) {
  talemo::KeyDecoder decoder;
  std::vector<talemo::TerminalInput> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t piece = bytes.size();
    if (seed != 0) {
      seed = seed * 1103515245u + 12345u;
      piece = 1 + (seed >> 16) % 9;
    }
    auto got = decoder.Feed(bytes.substr(at, piece), 0);
    out.insert(out.end(), got.begin(), got.end());
    at += std::min(piece, bytes.size() - at);
  }
  auto rest = decoder.Resolve(kLater);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t seed = (uint32_t{data[0]} << 8 | data[1]) | 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (Decode(bytes, 0) != Decode(bytes, seed)) {
    std::fprintf(stderr, "the keys depend on how the reads split the bytes\n");
    __builtin_trap();
  }
  return 0;
}
