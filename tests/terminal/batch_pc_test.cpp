// The batch PC of scripted runs: a wait for a key ends the program instead
// of waiting for ever, while key checks of a long job and clock waits go on.
#include "platform/terminal/batch_pc.h"

#include <gtest/gtest.h>

namespace talemo {
namespace {

TEST(BatchPcTest, WaitingForAKeyEndsTheProgram) {
  BatchPc pc("PROBE");
  int polls = 0;
  int status = RunProgram(pc, [&](Platform& p) {
    for (;;) {
      ++polls;
      if (!p.PollKey().empty()) return 0;
    }
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(polls, 1);
}

TEST(BatchPcTest, KeyChecksAndIdleWaitsGoOn) {
  BatchPc pc("PROBE");
  int status = RunProgram(pc, [&](Platform& p) {
    for (int i = 0; i < 3; ++i) {
      if (p.KeyWaiting()) return 2;
      p.Idle();
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(pc.Interactive());
}

}  // namespace
}  // namespace talemo
