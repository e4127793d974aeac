// Canonical Huffman codes with a length limit: two-queue construction over sorted counts; counts
// are flattened and the tree rebuilt in the rare case that it grows deeper than the limit.
#include "huffman_code.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace lha {
namespace {

// Code lengths of an unlimited Huffman tree for counts sorted ascending (all non-zero, n >= 2).
// Works in place on `weight`, as in Moffat and Katajainen's in-place method; on return weight[i]
// holds the length of the i-th smallest symbol. Signed subscripts, since the phases count down
// past 0.
void InPlaceLengths(std::uint64_t* weight, int n) {
  // Phase 1: combine, leaving parent pointers.
  int leaf = 0;
  int root = 0;
  for (int next = 0; next < n - 1; ++next) {
    if (leaf >= n || (root < next && weight[root] < weight[leaf])) {
      weight[next] = weight[root];
      weight[root++] = static_cast<std::uint64_t>(next);
    } else {
      weight[next] = weight[leaf++];
    }
    if (leaf >= n || (root < next && weight[root] < weight[leaf])) {
      weight[next] += weight[root];
      weight[root++] = static_cast<std::uint64_t>(next);
    } else {
      weight[next] += weight[leaf++];
    }
  }
  // Phase 2: depths of internal nodes.
  weight[n - 2] = 0;
  for (int next = n - 3; next >= 0; --next) weight[next] = weight[weight[next]] + 1;
  // Phase 3: depths of leaves.
  int avail = 1;
  int used = 0;
  std::uint64_t depth = 0;
  root = n - 2;
  int next = n - 1;
  while (avail > 0) {
    while (root >= 0 && weight[root] == depth) {
      ++used;
      --root;
    }
    while (avail > used) {
      weight[next--] = depth;
      --avail;
    }
    avail = 2 * used;
    ++depth;
    used = 0;
  }
}

}  // namespace

int BuildCodeLengths(std::span<const std::uint32_t> freq, int max_length,
                     std::span<std::uint8_t> lengths) {
  assert(lengths.size() >= freq.size());
  std::fill(lengths.begin(), lengths.end(), std::uint8_t{0});
  std::vector<std::size_t> symbols;
  for (std::size_t i = 0; i < freq.size(); ++i)
    if (freq[i] != 0) symbols.push_back(i);
  const int n = static_cast<int>(symbols.size());
  if (n <= 1) return n;

  std::vector<std::uint64_t> scaled(freq.begin(), freq.end());
  std::vector<std::uint64_t> weight(symbols.size());
  for (;;) {
    std::stable_sort(symbols.begin(), symbols.end(),
                     [&](std::size_t a, std::size_t b) { return scaled[a] < scaled[b]; });
    for (std::size_t i = 0; i < symbols.size(); ++i) weight[i] = scaled[symbols[i]];
    InPlaceLengths(weight.data(), n);
    // The smallest count gets the longest code, so weight[0] is the depth of the tree.
    if (weight[0] <= static_cast<std::uint64_t>(max_length)) break;
    for (std::size_t s : symbols) scaled[s] = (scaled[s] >> 1) | 1;
  }
  for (std::size_t i = 0; i < symbols.size(); ++i)
    lengths[symbols[i]] = static_cast<std::uint8_t>(weight[i]);
  return n;
}

void AssignCanonicalCodes(std::span<const std::uint8_t> lengths, std::span<std::uint16_t> codes) {
  unsigned count[kMaxCodeLength + 2] = {};
  for (std::uint8_t len : lengths) ++count[len];
  count[0] = 0;
  unsigned next[kMaxCodeLength + 2] = {};
  unsigned code = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    code = (code + count[len - 1]) << 1;
    next[len] = code;
  }
  for (std::size_t i = 0; i < lengths.size(); ++i)
    codes[i] = lengths[i] == 0 ? 0 : static_cast<std::uint16_t>(next[lengths[i]]++);
}

}  // namespace lha
