// The scan: two bytes of the text looked for together, 16 places at a time,
// and the whole text compared only where both are.
#include "database/full_text_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/capitals.h"

namespace talemo {
namespace {

// Per ten thousand bytes of English document text (blanks, letters in
// either case, digits, the commonest signs); every other byte counts 1.
struct TypicalCount {
  char byte;
  uint16_t count;
};
constexpr TypicalCount kTypical[] = {
    {' ', 1800}, {'E', 1000}, {'T', 730}, {'A', 650}, {'O', 620}, {'I', 590}, {'N', 570},
    {'S', 520},  {'H', 420},  {'R', 490}, {'D', 330}, {'L', 330}, {'C', 250}, {'U', 230},
    {'M', 200},  {'W', 160},  {'F', 180}, {'G', 160}, {'Y', 140}, {'P', 160}, {'B', 120},
    {'V', 80},   {'K', 50},   {'J', 10},  {'X', 15},  {'Q', 8},   {'Z', 6},   {'.', 90},
    {',', 80},   {'-', 30},   {'0', 25},  {'1', 30},  {'2', 20},  {'3', 15},  {'4', 12},
    {'5', 12},   {'6', 10},   {'7', 10},  {'8', 10},  {'9', 10},  {'(', 8},   {')', 8},
};

bool IsCapitalLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// 16 bytes as one value, in one vector register of every 64-bit machine;
// a wider one is emulated slowly (ten times slower measured) where the
// program is built for the base instruction set.
using Block = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kBlockBytes = sizeof(Block);

Block Load(const char* at) {
  Block block;
  std::memcpy(&block, at, kBlockBytes);
  return block;
}

Block Splat(unsigned char byte) {
  Block block;
  for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] = byte;
  return block;
}

}  // namespace

FullTextScan::FullTextScan(std::string_view text, std::size_t width)
    : text_(text), width_(width), text_ends_blank_(!text.empty() && text.back() == ' ') {
  ChoosePair();
}

void FullTextScan::CountBytes(std::string_view sample) {
  if (!counted_) counts_.fill(0);
  counted_ = true;
  for (char c : sample) ++counts_[static_cast<unsigned char>(Capital(c))];
  ChoosePair();
}

void FullTextScan::ChoosePair() {
  std::array<uint64_t, 256> counts = counts_;
  if (!counted_) {
    counts.fill(1);
    for (const TypicalCount& t : kTypical) counts[static_cast<unsigned char>(t.byte)] = t.count;
  }
  auto count_at = [&](std::size_t i) { return counts[static_cast<unsigned char>(text_[i])]; };
  // The rarest position, then the rarest other one (the same byte twice
  // is fine: two places must both hold it).
  first_ = 0;
  for (std::size_t i = 1; i < text_.size(); ++i) {
    if (count_at(i) < count_at(first_)) first_ = i;
  }
  second_ = first_;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (i == first_) continue;
    if (second_ == first_ || count_at(i) < count_at(second_)) second_ = i;
  }
  auto fold = [](char byte, unsigned char* value, unsigned char* mask) {
    const auto c = static_cast<unsigned char>(byte);
    *mask = IsCapitalLetter(c) ? 0x20 : 0;
    *value = static_cast<unsigned char>(c | *mask);
  };
  fold(text_[first_], &first_byte_, &first_mask_);
  fold(text_[second_], &second_byte_, &second_mask_);
}

bool FullTextScan::Matches(const char* lines, std::size_t start) const {
  const std::size_t column = start % width_;
  if (column + text_.size() > width_) return false;
  for (std::size_t k = 0; k < text_.size(); ++k) {
    if (Capital(lines[start + k]) != text_[k]) return false;
  }
  if (!text_ends_blank_) return true;
  const char* line = lines + (start - column);
  std::size_t length = width_;
  while (length > 0 && line[length - 1] == ' ') --length;
  return column + text_.size() <= length;
}

std::size_t FullTextScan::FindFrom(const char* lines, std::size_t end, std::size_t from) const {
  // Starts of a hit lie in from .. last.
  const std::size_t last = end - text_.size();
  const std::size_t reach = std::max(first_, second_);
  std::size_t start = from;
  if (last >= reach + kBlockBytes) {
    const Block first_value = Splat(first_byte_), first_mask = Splat(first_mask_);
    const Block second_value = Splat(second_byte_), second_mask = Splat(second_mask_);
    // Blocks of 16 starts whose loads stay inside the lines.
    const std::size_t block_end = last + 1 - kBlockBytes;
    for (; start <= block_end; start += kBlockBytes) {
      const Block a = Load(lines + start + first_) | first_mask;
      const Block b = Load(lines + start + second_) | second_mask;
      const auto both = (a == first_value) & (b == second_value);
      uint64_t lanes[2];
      std::memcpy(lanes, &both, sizeof lanes);
      if ((lanes[0] | lanes[1]) == 0) continue;
      for (std::size_t lane = 0; lane < 2; ++lane) {
        // A candidate is a byte of all ones in its lane.
        for (uint64_t bits = lanes[lane]; bits != 0;) {
          const auto byte = static_cast<unsigned>(std::countr_zero(bits)) / 8;
          const std::size_t at = start + lane * 8 + byte;
          if (Matches(lines, at)) return at;
          bits &= ~(uint64_t{0xFF} << (byte * 8));
        }
      }
    }
  }
  for (; start <= last; ++start) {
    const auto a = static_cast<unsigned char>(lines[start + first_]);
    const auto b = static_cast<unsigned char>(lines[start + second_]);
    if ((a | first_mask_) == first_byte_ && (b | second_mask_) == second_byte_ &&
        Matches(lines, start))
      return start;
  }
  return kNoHit;
}

std::size_t FullTextScan::Find(std::string_view lines, std::size_t from) const {
  if (text_.empty() || text_.size() > width_ || lines.size() < text_.size()) return kNoHit;
  if (from > lines.size() - text_.size()) return kNoHit;
  return FindFrom(lines.data(), lines.size(), from);
}

}  // namespace talemo
