// Fuzz target: the lh5-family decoder alone, on a raw stream. The first byte picks the method
// (-lh5-, -lh6-, -lh7-), the next three give the size the header would claim (up to 256 KiB)
// and how many bytes the source hands out at a time; the rest is the compressed data. Whatever
// the bytes, the decoder ends in a fault or in exactly the claimed size, never more.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lh5_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const char* const kMethods[] = {"-lh5-", "-lh6-", "-lh7-"};
  const int window_bits = lha::Lh5WindowBits(kMethods[data[0] % 3]);
  const size_t claimed = static_cast<size_t>(data[1] | (data[2] << 8) | ((data[3] & 0x03) << 16));
  const size_t feed = 1 + (data[3] >> 2) * 1031;
  const uint8_t* stream = data + 4;
  const size_t length = size - 4;
  size_t at = 0;
  lha::Lh5Decoder decoder(window_bits, length, claimed,
                          [&](std::span<uint8_t> buffer, size_t& got) {
                            got = std::min({buffer.size(), length - at, feed});
                            std::memcpy(buffer.data(), stream + at, got);
                            at += got;
                            return lha::Status();
                          });
  size_t made = 0;
  for (;;) {
    std::span<const uint8_t> piece;
    if (!decoder.Next(piece).ok() || piece.empty()) break;
    made += piece.size();
    if (made > claimed) std::abort();
  }
  return 0;
}
