// Collects the codes of an lh5 stream (literals and matches) and sends them as blocks with static
// Huffman tables: the pt/c table encoding and the code layout that every lh5 decoder reads.
#pragma once

#include <cstdint>
#include <vector>

#include "bit_writer.h"
#include "lh5_format.h"

namespace lha {

class Lh5BlockWriter {
 public:
  explicit Lh5BlockWriter(BitWriter& out) : out_(out) {
    codes_.reserve(kLh5MaxBlockCodes);
    offsets_.reserve(kLh5MaxBlockCodes);
  }

  void Literal(std::uint8_t byte) {
    ++c_freq_[byte];
    codes_.push_back(byte);
    if (codes_.size() == kLh5MaxBlockCodes) SendBlock();
  }

  // `length` 3 to 256, `distance` 1 to 8192 bytes back.
  void Match(int length, int distance) {
    const auto code = static_cast<std::uint16_t>(256 + length - kLh5MinMatch);
    ++c_freq_[code];
    codes_.push_back(code);
    const auto offset = static_cast<std::uint16_t>(distance - 1);
    ++p_freq_[BitLength(offset)];
    offsets_.push_back(offset);
    if (codes_.size() == kLh5MaxBlockCodes) SendBlock();
  }

  // Sends what is collected as one block (nothing when empty).
  void SendBlock();

  static int BitLength(unsigned v) { return v == 0 ? 0 : 32 - __builtin_clz(v); }

  static constexpr int kNP = 14;  // offset bit-length symbols of lh5's window

 private:
  // One symbol of the table that codes the c lengths, with the run count that follows it.
  struct TableItem {
    std::uint8_t symbol;
    std::uint8_t extra_bits;
    std::uint16_t extra;
  };
  [[nodiscard]] std::vector<TableItem> CLengthItems() const;
  void WritePtLengths(const std::uint8_t* len, int n, int nbits, int special);
  void WriteCLengths(const std::vector<TableItem>& items);

  BitWriter& out_;
  std::vector<std::uint16_t> codes_;
  std::vector<std::uint16_t> offsets_;
  std::uint32_t c_freq_[kNC] = {};
  std::uint32_t p_freq_[kNP] = {};
  std::uint8_t c_len_[kNC] = {};
  std::uint16_t c_code_[kNC] = {};
  std::uint8_t pt_len_[kNT] = {};
  std::uint16_t pt_code_[kNT] = {};
};

}  // namespace lha
