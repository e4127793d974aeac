// The decoder of the lh5 family (-lh5-, -lh6-, -lh7-): the same block layout as the compressor
// writes, with a window of 8, 32 or 64 KiB and an offset table of 14, 16 or 17 symbols. Every
// field read from the stream is checked before it is used, so damaged or hostile data ends in
// a Status that names the fault, never in a read outside the decoder's own buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "status.h"

namespace lha {

// The window of `method` as a power of two (13, 15 or 16); 0 for a method outside the family.
[[nodiscard]] int Lh5WindowBits(std::string_view method);

// Fills up to buffer.size() bytes of compressed data and sets `got`; 0 means there is no more.
using CompressedSource = std::function<Status(std::span<std::uint8_t> buffer, std::size_t& got)>;

class Lh5Decoder {
 public:
  // Reads at most `compressed_size` bytes from `source` and gives exactly `original_size` bytes,
  // or a fault. `window_bits` comes from Lh5WindowBits.
  Lh5Decoder(int window_bits, std::uint64_t compressed_size, std::uint64_t original_size,
             CompressedSource source);
  ~Lh5Decoder();
  Lh5Decoder(const Lh5Decoder&) = delete;
  Lh5Decoder& operator=(const Lh5Decoder&) = delete;

  // Sets `piece` to the next decoded bytes (valid until the next call), or to an empty span once
  // all `original_size` bytes have come. Fails when the data ends early, holds a table no encoder
  // writes, or goes on past `original_size` (decoding stops there: nothing beyond it is made).
  Status Next(std::span<const std::uint8_t>& piece);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lha
