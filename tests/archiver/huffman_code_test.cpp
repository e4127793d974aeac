// Code lengths: optimal prefix codes within the length limit, canonical code assignment.
#include "huffman_code.h"

#include <gtest/gtest.h>

#include <vector>

namespace lha {
namespace {

// Kraft sum scaled by 2^16: exactly 65536 for a complete prefix code.
std::uint64_t KraftSum(const std::vector<std::uint8_t>& len) {
  std::uint64_t sum = 0;
  for (std::uint8_t l : len)
    if (l != 0) sum += 1ULL << (kMaxCodeLength - l);
  return sum;
}

TEST(HuffmanCode, SkewedCountsStayWithinTheLimitAndFormACompleteCode) {
  // Fibonacci counts would need a code of length 29 without the limit.
  std::vector<std::uint32_t> freq(30);
  freq[0] = freq[1] = 1;
  for (std::size_t i = 2; i < freq.size(); ++i) freq[i] = freq[i - 1] + freq[i - 2];
  std::vector<std::uint8_t> len(freq.size());
  EXPECT_EQ(BuildCodeLengths(freq, kMaxCodeLength, len), 30);
  for (std::uint8_t l : len) {
    EXPECT_GE(l, 1);
    EXPECT_LE(l, kMaxCodeLength);
  }
  EXPECT_EQ(KraftSum(len), 1ULL << kMaxCodeLength);
}

TEST(HuffmanCode, GivesOptimalLengthsForASmallKnownCase) {
  const std::vector<std::uint32_t> freq = {5, 0, 1, 1, 2, 8};
  std::vector<std::uint8_t> len(freq.size());
  EXPECT_EQ(BuildCodeLengths(freq, kMaxCodeLength, len), 5);
  EXPECT_EQ(len, (std::vector<std::uint8_t>{2, 0, 4, 4, 3, 1}));
}

TEST(HuffmanCode, SingleOrNoSymbolGetsLengthZero) {
  std::vector<std::uint8_t> len(4, 9);
  EXPECT_EQ(BuildCodeLengths(std::vector<std::uint32_t>{0, 0, 3, 0}, kMaxCodeLength, len), 1);
  EXPECT_EQ(len, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(BuildCodeLengths(std::vector<std::uint32_t>{0, 0, 0, 0}, kMaxCodeLength, len), 0);
}

TEST(HuffmanCode, CanonicalCodesGoInLengthThenSymbolOrder) {
  const std::vector<std::uint8_t> len = {2, 0, 3, 3, 2, 2};
  std::vector<std::uint16_t> code(len.size());
  AssignCanonicalCodes(len, code);
  // Length 2: symbols 0, 4, 5 get 00, 01, 10; length 3: symbols 2, 3 get 110, 111.
  EXPECT_EQ(code, (std::vector<std::uint16_t>{0, 0, 6, 7, 1, 2}));
}

}  // namespace
}  // namespace lha
