// PushScreen and PopScreen on DOS blocks, their failure paths, and the
// block and attribute helpers underneath.
#include <gtest/gtest.h>

#include "dialog/memoryq.h"
#include "dialog/myattr.h"
#include "dialog/talopt.h"
#include "platform/headless.h"
#include "primitives/video.h"

namespace talemo {
namespace {

class ScreenStackTest : public ::testing::Test {
 protected:
  void Paint(char ch, int attribute) {
    for (int r = 1; r <= 25; ++r) PrintAt(pc, std::string(80, ch), r, 1, attribute);
  }
  std::string Screen() { return ScreenText(pc.video()) + ScreenAttributes(pc.video()); }

  HeadlessPc pc;
  ScreenStack stack{20};
  int depth = 0;
};

TEST_F(ScreenStackTest, NestedPushesAndPopsGiveBackEachScreen) {
  Paint('A', 0x17);
  const std::string a = Screen();
  PushScreen(pc, stack, depth);
  Paint('B', 0x2E);
  const std::string b = Screen();
  PushScreen(pc, stack, depth);
  EXPECT_EQ(depth, 2);
  EXPECT_NE(stack.table[1], 0u);
  EXPECT_NE(stack.table[2], stack.table[1]);
  Paint('C', 0x4F);
  PopScreen(pc, stack, depth);
  EXPECT_EQ(Screen(), b);
  PopScreen(pc, stack, depth);
  EXPECT_EQ(Screen(), a);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(pc.memory().BlockCount(), 0u);
  EXPECT_EQ(pc.memory().InUse(), 0u) << "the memory of the blocks is back";
  EXPECT_TRUE(pc.recording_speaker().Tones().empty());
}

TEST_F(ScreenStackTest, FailedAllocationRingsAndKeepsTheStackBalanced) {
  Paint('A', 0x17);
  const std::string a = Screen();
  PushScreen(pc, stack, depth);  // this one succeeds
  pc.memory().SetLimit(pc.memory().InUse());
  Paint('B', 0x2E);
  const std::string b = Screen();
  PushScreen(pc, stack, depth);
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(stack.table[2], 0u) << "no block";
  EXPECT_EQ(pc.recording_speaker().Tones(), (std::vector<Tone>{Tone{0, 0}}));
  Paint('C', 0x4F);
  const std::string c = Screen();
  PopScreen(pc, stack, depth);
  EXPECT_EQ(Screen(), c) << "an empty entry restores nothing";
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(pc.memory().BlockCount(), 1u);
  PopScreen(pc, stack, depth);
  EXPECT_EQ(Screen(), a);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(pc.memory().BlockCount(), 0u);
}

TEST_F(ScreenStackTest, NoMemoryAtAll) {
  pc.memory().SetLimit(0);
  PushScreen(pc, stack, depth);
  PushScreen(pc, stack, depth);
  EXPECT_EQ(depth, 2);
  PopScreen(pc, stack, depth);
  PopScreen(pc, stack, depth);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(pc.recording_speaker().Tones().size(), 2u);
}

TEST_F(ScreenStackTest, DepthOutsideTheTableDoesNothing) {
  ScreenStack small(2);
  for (int start : {2, 5, -1}) {
    int d = start;
    PushScreen(pc, small, d);
    EXPECT_EQ(d, start);
  }
  for (int start : {0, -3, 3, 100}) {
    int d = start;
    PopScreen(pc, small, d);
    EXPECT_EQ(d, start);
  }
  EXPECT_EQ(pc.memory().BlockCount(), 0u);
  EXPECT_EQ(small.table, (std::vector<uint32_t>{0, 0, 0}));
}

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

TEST(MakeAttrTest, ColourPairs) {
  const std::vector<std::array<int, 3>> cases = {
      {14, 1, 30}, {30, 1, 158}, {7, 0, 7}, {15, 8, 143}, {16, 0, 128}, {0, 16, 256},
      {63, 2, 32 + 15 + 128}};
  for (const auto& [fg, bg, attr] : cases) EXPECT_EQ(MakeAttr(fg, bg), attr) << fg << "," << bg;
}

}  // namespace
}  // namespace talemo
