// PushScreen and PopScreen on DOS blocks, and their failure paths.
#include "dialog/screen_stack.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "primitives/video_output.h"

namespace talemo {
namespace {

// Each test paints the whole screen, pushes or pops it, and compares text and attributes with a
// copy taken earlier. PushScreen and PopScreen share the stack's table and the caller's depth,
// which is also the index of the newest entry, so both must be passed on from call to call.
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
  // Entries count from 1: the first push fills table[1], the second table[2].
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
  // With the limit at the amount already in use, the first block stays valid but no further one
  // can be had.
  pc.memory().SetLimit(pc.memory().InUse());
  Paint('B', 0x2E);
  const std::string b = Screen();
  PushScreen(pc, stack, depth);
  // A failed push still counts, with 0 as its entry, so that the caller's matching pop does not
  // take the older screen.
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
  // The table has three entries, 0 to 2. A push works from depth 0 or 1 and a pop from 1 or 2;
  // other depths must stay as they are.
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

}  // namespace
}  // namespace talemo
