// The compressor against liblhasa's lh5 decoder and our own, on inputs that reach the edges of the
// format: the 8 KiB window, the longest match, block boundaries, incompressible data, piecewise
// input.
#include "lh5_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "archiver_test_support.h"
#include "lh5_block_writer.h"

namespace lha {
namespace {

// liblhasa's result, which our own decoder must give too, byte for byte.
std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& packed, std::size_t length) {
  std::vector<std::uint8_t> reference = LhasaDecode("-lh5-", packed, length);
  const OwnDecoded own = OwnDecode("-lh5-", packed, length);
  // ASSERT macros return without a value, which a function with a result cannot do, so both checks
  // are EXPECT and the reference is returned even after a mismatch.
  EXPECT_TRUE(own.status.ok()) << own.status.message();
  EXPECT_TRUE(own.bytes == reference) << "our decoder differs from liblhasa";
  return reference;
}

std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(alphabet));
  return v;
}

// The seed is fixed, so equal sizes give equal text and a shorter text is the beginning of a
// longer one.
std::vector<std::uint8_t> TextLines(std::size_t n) {
  static const char* const kWords[] = {"the",   "archive", "holds",  "a",      "text", "of",
                                       "lines", "and",     "every",  "entry",  "is",   "packed",
                                       "with",  "care",    "before", "window", "moves"};
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < n) {
    std::string line;
    while (line.size() < 70) line += std::string(kWords[rng() % 17]) + " ";
    // A line has at most 69 characters before its last word, and the longest word with its blank
    // takes 8, so it ends by 77 and at least 23 blanks follow.
    line.resize(100, ' ');
    text += line;
  }
  text.resize(n);
  return {text.begin(), text.end()};
}

struct Case {
  const char* name;
  std::vector<std::uint8_t> data;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"one byte", {'A'}});
  cases.push_back({"two different bytes", {'A', 'B'}});
  // In a run, a match can copy from one byte back and overlap the bytes it is producing.
  cases.push_back({"one long run", std::vector<std::uint8_t>(100000, ' ')});
  cases.push_back({"exactly one window of text", TextLines(kLh5WindowSize)});
  {
    // A block repeated exactly one window later: matches at the farthest distance, 8192.
    std::vector<std::uint8_t> v = RandomBytes(kLh5WindowSize, 3);
    const std::vector<std::uint8_t> copy = v;
    v.insert(v.end(), copy.begin(), copy.end());
    cases.push_back({"repeat at the window distance", v});
  }
  {
    // The same repetition one byte too far away must not become a match.
    std::vector<std::uint8_t> v = RandomBytes(kLh5WindowSize + 1, 4);
    v.insert(v.end(), v.begin(), v.begin() + 1000);
    cases.push_back({"repeat just past the window", v});
  }
  cases.push_back({"incompressible, several blocks", RandomBytes(200000, 5)});
  // Four values make only 64 different strings of three bytes, so short matches turn up
  // everywhere, unlike in the case above.
  cases.push_back({"small alphabet, several blocks", RandomBytes(300000, 6, 4)});
  cases.push_back({"text over many buffer slides", TextLines(3 << 20)});
  return cases;
}

TEST(Lh5Encoder, LhasaDecodesEveryCaseByteForByte) {
  for (const Case& c : Cases()) {
    const std::vector<std::uint8_t> packed = Lh5Compress(c.data);
    EXPECT_EQ(Decode(packed, c.data.size()), c.data) << c.name;
  }
}

TEST(Lh5Encoder, PiecewiseInputGivesTheSameStreamAsWholeInput) {
  const std::vector<std::uint8_t> data = TextLines(1500000);
  const std::vector<std::uint8_t> whole = Lh5Compress(data);
  // Single bytes, an odd size just over 256, and one just over 64 KiB, so that the cuts keep
  // falling at new places in the data.
  for (std::size_t piece : {std::size_t{1}, std::size_t{257}, std::size_t{65536 + 3}}) {
    Lh5Encoder encoder;
    std::vector<std::uint8_t> packed;
    for (std::size_t at = 0; at < data.size(); at += piece) {
      // The last piece is usually short: with 65539 the 23rd write has 58142 bytes left.
      encoder.Write(std::span(data).subspan(at, std::min(piece, data.size() - at)));
      packed.insert(packed.end(), encoder.Output().begin(), encoder.Output().end());
      // Output gathers until it is cleared; without this the next round would append the same
      // bytes again.
      encoder.Output().clear();
    }
    // Finish puts out what the encoder still holds, so the output is taken once more after it.
    encoder.Finish();
    packed.insert(packed.end(), encoder.Output().begin(), encoder.Output().end());
    EXPECT_EQ(packed, whole) << "pieces of " << piece;
  }
}

TEST(Lh5Encoder, TextShrinksAndARunCollapses) {
  const std::vector<std::uint8_t> text = TextLines(1 << 20);
  // These are loose bounds, not exact sizes, so a change in how matches are chosen need not break
  // them.
  EXPECT_LT(Lh5Compress(text).size(), text.size() / 3);
  EXPECT_LT(Lh5Compress(std::vector<std::uint8_t>(100000, ' ')).size(), 200U);
}

}  // namespace
}  // namespace lha
