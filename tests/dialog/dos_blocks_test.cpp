// MEMORYQ: blocks of whole paragraphs, 64 KB and more, and the failures
// of a double free and of a full memory.
#include "dialog/dos_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/headless.h"

namespace talemo {
namespace {

TEST(MemoryBlockTest, AllocateAndFree) {
  HeadlessPc pc;
  uint32_t address = 0;
  int error = -1;
  AllocBlock(pc, 4010, address, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(address % 16, 0u);
  EXPECT_EQ(pc.memory().InUse(), 4016u) << "whole paragraphs";
  FreeBlock(pc, address, error);
  EXPECT_EQ(error, 0);
  FreeBlock(pc, address, error);
  EXPECT_EQ(error, 9) << "no longer a block";

  AllocBlock(pc, 70000, address, error);
  EXPECT_EQ(error, 0) << "64 KB and more";
  EXPECT_EQ(pc.memory().InUse(), 70000u);
  FreeBlock(pc, address, error);

  pc.memory().SetLimit(100);
  address = 1234;
  AllocBlock(pc, 4010, address, error);
  EXPECT_EQ(error, 8);
  EXPECT_EQ(address, 1234u) << "not written on failure";
}

}  // namespace
}  // namespace talemo
