// Most-significant-bit-first bit output into a growing byte buffer, the bit order of lh5 streams.
#pragma once

#include <cstdint>
#include <vector>

namespace lha {

class BitWriter {
 public:
  // Appends the low `nbits` bits of `value` (nbits 0 to 32; higher bits of value must be 0).
  void Put(int nbits, std::uint32_t value) {
    acc_ = (acc_ << nbits) | value;
    count_ += nbits;
    if (count_ >= 32) {
      count_ -= 32;
      const auto word = static_cast<std::uint32_t>(acc_ >> count_);
      bytes_.push_back(static_cast<std::uint8_t>(word >> 24));
      bytes_.push_back(static_cast<std::uint8_t>(word >> 16));
      bytes_.push_back(static_cast<std::uint8_t>(word >> 8));
      bytes_.push_back(static_cast<std::uint8_t>(word));
    }
  }

  // Pads the last partial byte with zero bits, as lh5 streams end.
  void FlushToByte() {
    while (count_ >= 8) {
      count_ -= 8;
      bytes_.push_back(static_cast<std::uint8_t>(acc_ >> count_));
    }
    if (count_ > 0) {
      bytes_.push_back(static_cast<std::uint8_t>(acc_ << (8 - count_)));
      count_ = 0;
    }
  }

  // Whole bytes written so far; the caller may move them out and clear the buffer.
  [[nodiscard]] std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::uint64_t acc_ = 0;
  int count_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace lha
