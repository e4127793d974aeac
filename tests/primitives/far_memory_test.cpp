// DOS memory blocks, far copies and fills by linear address.
#include "primitives/far_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/dos_error.h"
#include "platform/headless.h"

namespace talemo {
namespace {

// A fresh block of `bytes`; the test stops when it cannot be had.
uint32_t NewBlock(HeadlessPc& pc, uint32_t bytes) {
  uint32_t address = 0;
  // Starts at a value DosAlloc does not give for success, so the zero checked below must have been
  // stored by the call.
  int error = -1;
  DosAlloc(pc, bytes, address, error);
  EXPECT_EQ(error, 0);
  return address;
}

// A paragraph is 16 bytes. The second number is the size in paragraphs that the request must be
// rounded up to.
struct AllocCase {
  uint32_t bytes;
  uint32_t paragraphs;
};

void PrintTo(const AllocCase& c, std::ostream* os) { *os << c.bytes; }

class DosAllocTest : public ::testing::TestWithParam<AllocCase> {};

TEST_P(DosAllocTest, RoundsUpToWholeParagraphs) {
  HeadlessPc pc;
  uint32_t address = 0;
  int error = -1;
  DosAlloc(pc, GetParam().bytes, address, error);
  ASSERT_EQ(error, 0);
  // The PC is new, so this block is all the memory in use. A request of 17 bytes takes 2
  // paragraphs, that is 32 bytes.
  EXPECT_EQ(pc.memory().InUse(), GetParam().paragraphs * 16);
  EXPECT_EQ(address % 16, 0u);
  // Resolve gives a pointer only when the whole range lies inside the block. The rounded size is
  // usable to its last byte, and one byte more gives null.
  EXPECT_NE(pc.memory().Resolve(address, GetParam().paragraphs * 16), nullptr);
  EXPECT_EQ(pc.memory().Resolve(address, GetParam().paragraphs * 16 + 1), nullptr);
}

// 16 and 17 sit on either side of a paragraph boundary. 65535 rounds up to 4096 paragraphs, or
// 65536 bytes, a size that no longer fits in 16 bits.
INSTANTIATE_TEST_SUITE_P(Sizes, DosAllocTest,
                         ::testing::Values(AllocCase{1, 1}, AllocCase{16, 1}, AllocCase{17, 2},
                                           AllocCase{4000, 250}, AllocCase{65535, 4096}));

TEST(DosAllocTest, FailureLeavesTheAddressAlone) {
  HeadlessPc pc;
  pc.memory().SetLimit(4000);
  uint32_t address = 0x1234;
  int error = 0;
  // One byte over the limit. The address variable keeps its old value on failure, so callers must
  // test the error and not the address.
  DosAlloc(pc, 4001, address, error);
  EXPECT_EQ(error, dos::kInsufficientMemory);
  EXPECT_EQ(address, 0x1234u);
}

TEST(DosFreeTest, FreesABlockOnceAndRefusesOtherAddresses) {
  HeadlessPc pc;
  const uint32_t address = NewBlock(pc, 100);
  int error = -1;
  // This address is inside the block, 100 bytes taking up 112, but it is not where the block
  // starts. It is refused and the block stays allocated, as the successful free that follows
  // shows.
  DosFree(pc, address + 16, error);
  EXPECT_EQ(error, dos::kInvalidBlock);
  DosFree(pc, address, error);
  EXPECT_EQ(error, 0);
  DosFree(pc, address, error);
  EXPECT_EQ(error, dos::kInvalidBlock);
  EXPECT_EQ(pc.memory().InUse(), 0u);
}

class FarCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    block = NewBlock(pc, 64);
    bytes = pc.memory().Resolve(block, 64);
    // The byte at offset n holds n + 1, so any wrong or shifted copy can be read off from the
    // values.
    for (int i = 0; i < 64; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  }
  // Returns a copy, so a snapshot taken before FarCopy is not changed by it.
  std::vector<uint8_t> At(uint32_t offset, int count) {
    return std::vector<uint8_t>(bytes + offset, bytes + offset + count);
  }

  HeadlessPc pc;
  uint32_t block = 0;
  uint8_t* bytes = nullptr;
};

TEST_F(FarCopyTest, OverlappingCopyUpwardsInAddress) {
  const auto before = At(0, 10);
  // The arguments are source, destination and count. Source 0 to 9 and destination 4 to 13
  // overlap; copying byte by byte from the start would overwrite offsets 4 to 9 before they were
  // read and repeat the first four bytes.
  FarCopy(pc, block, block + 4, 10);
  EXPECT_EQ(At(4, 10), before);
  EXPECT_EQ(At(0, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(FarCopyTest, OverlappingCopyDownwardsInAddress) {
  const auto before = At(4, 10);
  // The opposite overlap, where a copy that ran from the end downwards would spoil the source.
  // Offsets 10 to 13 lie beyond the destination and keep their values.
  FarCopy(pc, block + 4, block, 10);
  EXPECT_EQ(At(0, 10), before);
  EXPECT_EQ(At(10, 4), (std::vector<uint8_t>{11, 12, 13, 14}));
}

TEST_F(FarCopyTest, ZeroCountCopiesNothing) {
  FarCopy(pc, block, block + 1, 0);
  EXPECT_EQ(At(0, 3), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(FarCopyTest, RangesOutsideABlockCopyNothing) {
  // Source running past the block's end, destination outside any block.
  FarCopy(pc, block + 60, block, 8);
  FarCopy(pc, block, 0x500, 8);
  // Four of the eight bytes would still fit, but a range is copied whole or not at all, so offsets
  // 60 to 63 keep 61 to 64.
  FarCopy(pc, block, block + 60, 8);
  EXPECT_EQ(At(0, 64)[0], 1);
  EXPECT_EQ(At(56, 8), (std::vector<uint8_t>{57, 58, 59, 60, 61, 62, 63, 64}));
}

TEST_F(FarCopyTest, CopiesToAndFromTheVideoMemory) {
  bytes[0] = 'Q';
  bytes[1] = 0x4E;
  // A screen cell takes two bytes, the character first and then the attribute. Row 2, column 5,
  // counted from 0, is cell 2 * 80 + 5 = 165 and so starts at byte 330.
  FarCopy(pc, block, VideoMemory::kLinearAddress + (2 * 80 + 5) * 2, 2);
  EXPECT_EQ(pc.video().Cell(2, 5), 0x4E00 | 'Q');
  FarCopy(pc, VideoMemory::kLinearAddress, block + 32, 4);
  EXPECT_EQ(At(32, 4), (std::vector<uint8_t>{' ', 0x07, ' ', 0x07}));
  // The last byte of the video memory is inside; one more is not.
  FarCopy(pc, block, VideoMemory::kLinearAddress + VideoMemory::kBytes - 2, 4);
  EXPECT_EQ(pc.video().Cell(24, 79), 0x0720);
}

TEST(FillWordsTest, SpanFillStopsAtTheCountAndTheBufferEnd) {
  std::vector<uint16_t> words(5, 0);
  FillWords(words, 0x0720, 3);
  EXPECT_EQ(words, (std::vector<uint16_t>{0x0720, 0x0720, 0x0720, 0, 0}));
  FillWords(words, 0xAAAA, 0);
  // A negative count is treated like zero and not as a huge unsigned number.
  FillWords(words, 0xAAAA, -2);
  EXPECT_EQ(words[0], 0x0720);
  // The span version cuts the count to the buffer's size. The linear version below differs: a fill
  // that does not fit is dropped entirely.
  FillWords(words, 0x1111, 100);
  EXPECT_EQ(words, std::vector<uint16_t>(5, 0x1111));
}

TEST(FillWordsTest, LinearFillStoresLittleEndianWords) {
  HeadlessPc pc;
  const uint32_t address = NewBlock(pc, 16);
  uint16_t segment = 0, offset = 0;
  // The split keeps the offset below 16. The block starts on a paragraph, so address + 2 comes out
  // with offset 2, and segment * 16 + offset leads back to the same address.
  FarSplit(address + 2, segment, offset);
  EXPECT_EQ(FarAddress(segment, offset), address + 2);
  EXPECT_LT(offset, 16);
  FillWords(pc, segment, offset, 0x1E41, 3);
  const uint8_t* b = pc.memory().Resolve(address, 16);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 10),
            (std::vector<uint8_t>{0, 0, 0x41, 0x1E, 0x41, 0x1E, 0x41, 0x1E, 0, 0}));
  // Eight words from offset 2 would run past the block: nothing is stored.
  FillWords(pc, segment, offset, 0xFFFF, 8);
  // Eight words are 16 bytes, and from offset 2 they would end at 18 in a block of 16. The earlier
  // low byte is still there.
  EXPECT_EQ(b[2], 0x41);
}

TEST(FillWordsTest, LinearFillOfTheScreen) {
  HeadlessPc pc;
  // Segment 0xB800 is linear address 0xB8000, the start of colour text memory. 2000 words are the
  // 25 rows of 80 cells, so the first and the last cell are checked.
  FillWords(pc, 0xB800, 0, 0x1F41, 2000);
  EXPECT_EQ(pc.video().Cell(0, 0), 0x1F41);
  EXPECT_EQ(pc.video().Cell(24, 79), 0x1F41);
}

TEST(FarByteTest, PeekPokeAndFill) {
  HeadlessPc pc;
  const uint32_t address = NewBlock(pc, 8);
  FarFill(pc, address, 'z', 3);
  FarPoke(pc, address + 1, "Abc");
  EXPECT_EQ(FarPeek(pc, address), "z");
  EXPECT_EQ(FarPeek(pc, address + 1), "A");
  // Still zero, so the third character of "Abc" was not stored here: FarPoke does not write the
  // whole text.
  EXPECT_EQ(FarPeek(pc, address + 3), std::string(1, '\0'));
  FarFill(pc, address + 4, 'y', 100);  // past the block: nothing
  EXPECT_EQ(FarPeek(pc, address + 4), std::string(1, '\0'));
  // An address outside any block reads as one zero byte, so the result has a length of 1 even
  // then.
  EXPECT_EQ(FarPeek(pc, 0x100), std::string(1, '\0'));
}

}  // namespace
}  // namespace talemo
