// One lh5 block: 16-bit code count, the table for the c lengths (5-bit count, 3-bit or unary
// lengths, a 2-bit skip after the third), the c lengths (9-bit count, zero runs folded into three
// run symbols), the offset table (4-bit count), then the codes. A table with one used symbol is
// sent as a zero count followed by that symbol, and its codes then take no bits.
#include "lh5_block_writer.h"

#include <algorithm>
#include <span>

#include "huffman_code.h"

namespace lha {
namespace {

constexpr int kPBits = 4;

// Trailing zero lengths need not be sent, since the reader takes every length past the count as 0.
int UsedCount(const std::uint8_t* len, int n) {
  while (n > 0 && len[n - 1] == 0) --n;
  return n;
}

}  // namespace

// Code length k travels as symbol k + 2, because symbols 0 to 2 stand for runs of zeros. UsedCount
// trims the tail, so a run is always followed by a nonzero length.
std::vector<Lh5BlockWriter::TableItem> Lh5BlockWriter::CLengthItems() const {
  std::vector<TableItem> items;
  const int n = UsedCount(c_len_, kNC);
  int i = 0;
  while (i < n) {
    const int k = c_len_[i++];
    if (k != 0) {
      items.push_back({static_cast<std::uint8_t>(k + 2), 0, 0});
      continue;
    }
    int run = 1;
    while (i < n && c_len_[i] == 0) {
      ++i;
      ++run;
    }
    // Symbol 1 covers runs of 3 to 18 and symbol 2 starts at 20. A run of 19 fits neither, so it
    // goes out as a single zero plus a run of 18 (extra 15).
    if (run <= 2) {
      for (int r = 0; r < run; ++r) items.push_back({0, 0, 0});
    } else if (run <= 18) {
      items.push_back({1, 4, static_cast<std::uint16_t>(run - 3)});
    } else if (run == 19) {
      items.push_back({0, 0, 0});
      items.push_back({1, 4, 15});
    } else {
      items.push_back({2, kCBits, static_cast<std::uint16_t>(run - 20)});
    }
  }
  return items;
}

void Lh5BlockWriter::WritePtLengths(const std::uint8_t* len, int n, int nbits, int special) {
  n = UsedCount(len, n);
  out_.Put(nbits, static_cast<std::uint32_t>(n));
  int i = 0;
  while (i < n) {
    const int k = len[i++];
    if (k <= 6) {
      out_.Put(3, static_cast<std::uint32_t>(k));
    } else {
      // Lengths from 7 up are ones closed by a zero: 7 gives 1110 (4 bits), 9 gives 111110 (6
      // bits).
      out_.Put(k - 3, (1U << (k - 3)) - 2);
    }
    // i is at least 1 here, so a `special` of -1 turns the skip off.
    if (i == special) {
      while (i < 6 && len[i] == 0) ++i;
      out_.Put(2, static_cast<std::uint32_t>((i - 3) & 3));
    }
  }
}

void Lh5BlockWriter::WriteCLengths(const std::vector<TableItem>& items) {
  out_.Put(kCBits, static_cast<std::uint32_t>(UsedCount(c_len_, kNC)));
  for (const TableItem& item : items) {
    out_.Put(pt_len_[item.symbol], pt_code_[item.symbol]);
    out_.Put(item.extra_bits, item.extra);
  }
}

void Lh5BlockWriter::SendBlock() {
  // A block of no codes is an error to the decoder, and front() below needs an element.
  if (codes_.empty()) return;
  out_.Put(16, static_cast<std::uint32_t>(codes_.size()));

  const int c_used = BuildCodeLengths(c_freq_, kMaxCodeLength, c_len_);
  if (c_used >= 2) {
    AssignCanonicalCodes(c_len_, c_code_);
    const std::vector<TableItem> items = CLengthItems();
    std::uint32_t t_freq[kNT] = {};
    for (const TableItem& item : items) ++t_freq[item.symbol];
    const int t_used = BuildCodeLengths(t_freq, kMaxCodeLength, pt_len_);
    if (t_used >= 2) {
      AssignCanonicalCodes(pt_len_, pt_code_);
      WritePtLengths(pt_len_, kNT, kTBits, 3);
    } else {
      // The lone symbol has length 0, so only the counts still identify it. If just literals 0 and
      // 1 occur, both have length 1 and root is 3.
      const int root = static_cast<int>(
          std::find_if(t_freq, t_freq + kNT, [](std::uint32_t f) { return f != 0; }) - t_freq);
      std::fill(std::begin(pt_code_), std::end(pt_code_), std::uint16_t{0});
      out_.Put(kTBits, 0);
      out_.Put(kTBits, static_cast<std::uint32_t>(root));
    }
    // Must come before the offset table is built, which reuses pt_len_ and pt_code_.
    WriteCLengths(items);
  } else {
    const int root = codes_.front();
    std::fill(std::begin(c_code_), std::end(c_code_), std::uint16_t{0});
    // The reader expects this table even though no c lengths follow, so a placeholder naming
    // symbol 0 is sent.
    out_.Put(kTBits, 0);
    out_.Put(kTBits, 0);
    out_.Put(kCBits, 0);
    out_.Put(kCBits, static_cast<std::uint32_t>(root));
  }

  const int p_used = BuildCodeLengths(p_freq_, kMaxCodeLength, pt_len_);
  if (p_used >= 2) {
    // The arrays are sized for kNT symbols; the spans keep entries past the offset symbols out of
    // the code assignment.
    AssignCanonicalCodes(std::span(pt_len_, kNP), std::span(pt_code_, kNP));
    WritePtLengths(pt_len_, kNP, kPBits, -1);
  } else {
    // A block of literals alone has no offsets, yet the table is still sent, naming symbol 0.
    const int root = p_used == 0
                         ? 0
                         : static_cast<int>(std::find_if(p_freq_, p_freq_ + kNP,
                                                         [](std::uint32_t f) { return f != 0; }) -
                                            p_freq_);
    std::fill(std::begin(pt_code_), std::end(pt_code_), std::uint16_t{0});
    out_.Put(kPBits, 0);
    out_.Put(kPBits, static_cast<std::uint32_t>(root));
  }

  std::size_t next_offset = 0;
  for (const std::uint16_t code : codes_) {
    out_.Put(c_len_[code], c_code_[code]);
    if (code < 256) continue;
    const unsigned offset = offsets_[next_offset++];
    // Distance 100 is offset 99, 7 bits long: symbol 7 is sent, then the low 6 bits (35), the top
    // bit being implied.
    const int bits = BitLength(offset);
    out_.Put(pt_len_[bits], pt_code_[bits]);
    if (bits > 1) out_.Put(bits - 1, offset & ((1U << (bits - 1)) - 1));
  }

  codes_.clear();
  offsets_.clear();
  // Counts left over would give codes to symbols the next block does not use.
  std::fill(std::begin(c_freq_), std::end(c_freq_), 0U);
  std::fill(std::begin(p_freq_), std::end(p_freq_), 0U);
}

}  // namespace lha
