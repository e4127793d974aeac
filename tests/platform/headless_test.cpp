// The headless PC's script engine: keys, waits on the virtual clock, mouse
// clicks, checks, and the end of the script.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talemo {
namespace {

// Reads keys until the script ends, the way a program's key loop does.
std::vector<std::string> ReadAllKeys(HeadlessPc& pc) {
  std::vector<std::string> keys;
  // The loop has no exit of its own. When the script is used up, Run is left from inside PollKey;
  // the keys read so far survive because the vector is captured by reference.
  std::optional<int> status = pc.Run([&](Platform& p) {
    for (;;) {
      std::string key = p.PollKey();
      if (!key.empty()) keys.push_back(key);
    }
    // Not reached, but it gives the lambda the int result that Run expects.
    return 0;
  });
  EXPECT_FALSE(status.has_value());
  return keys;
}

TEST(HeadlessScriptTest, KeysArriveInOrder) {
  HeadlessPc pc;
  // A 0 byte and the byte after it make one extended key, here F1. The length 2 is needed because
  // the literal would otherwise end at its 0.
  pc.Keys("Ab\r").Ext(scan::kDown).Keys(std::string("\0\x3B", 2));
  EXPECT_EQ(ReadAllKeys(pc), (std::vector<std::string>{"A", "b", "\r", ExtendedKey(scan::kDown),
                                                       ExtendedKey(scan::kF1)}));
}

TEST(HeadlessScriptTest, TypedLettersCarryTheirScanCodes) {
  HeadlessPc pc;
  pc.Keys("a");
  // Keys only extends the script; it takes a poll such as this one to move the key into the buffer
  // that Peek reads.
  ASSERT_TRUE(pc.KeyWaiting());
  // The scan code is in the high byte and the character in the low one: 0x1E and 0x61 give 0x1E61.
  EXPECT_EQ(pc.keyboard().Peek(), std::optional<uint16_t>(0x1E00 | 'a'));
}

TEST(HeadlessScriptTest, BufferHoldsFifteenKeysAndTheRestWait) {
  HeadlessPc pc;
  pc.Keys("ABCDEFGHIJKLMNOPQRST");
  // Twenty letters and 25 polls: the buffer stops at its capacity, and the letters left over must
  // stay in the script without loss.
  for (int i = 0; i < 25; ++i) (void)pc.KeyWaiting();
  EXPECT_EQ(pc.keyboard().Count(), KeyboardBuffer::kCapacity);
  std::string all;
  for (const std::string& key : ReadAllKeys(pc)) all += key;
  EXPECT_EQ(all, "ABCDEFGHIJKLMNOPQRST");
}

TEST(HeadlessScriptTest, WaitHoldsTheNextStepForVirtualTime) {
  HeadlessPc pc;
  pc.Keys("a").Wait(61).Keys("b");
  int64_t at_a = -1, at_b = -1;
  uint32_t ticks_a = 0, ticks_b = 0;
  (void)pc.Run([&](Platform& p) {
    for (;;) {
      std::string key = p.PollKey();
      if (key == "a") {
        at_a = pc.virtual_clock().Micros();
        ticks_a = p.clock().Ticks();
      }
      if (key == "b") {
        at_b = pc.virtual_clock().Micros();
        ticks_b = p.clock().Ticks();
      }
    }
    return 0;
  });
  ASSERT_GE(at_a, 0);
  ASSERT_GE(at_b, 0);
  EXPECT_GE(at_b - at_a, 61'000'000);
  // The polls move the clock as well, so the key may come a little late, by less than 0.1 seconds.
  EXPECT_LT(at_b - at_a, 61'100'000);
  // 61 seconds at 18.2 ticks each are 1110.2 ticks; the 3 leaves room for rounding and for that
  // delay.
  EXPECT_NEAR(static_cast<double>(ticks_b - ticks_a), 61 * 18.2, 3);
}

TEST(HeadlessScriptTest, IdleMovesTimeWithoutTakingKeys) {
  HeadlessPc pc;
  pc.Keys("k");
  const int64_t start = pc.virtual_clock().Micros();
  for (int i = 0; i < 100; ++i) pc.Idle();
  // 100 calls make one second, so each Idle is worth 10 ms.
  EXPECT_EQ(pc.virtual_clock().Micros() - start, 1'000'000);
  // The "k" is still in the script, because Idle takes no step of it.
  EXPECT_TRUE(pc.keyboard().Empty());
}

TEST(HeadlessScriptTest, ClickPressesAndReleasesAtTheCell) {
  HeadlessPc pc;
  pc.Click(24, 3);
  std::vector<MouseDriver::State> seen;
  (void)pc.Run([&](Platform& p) {
    for (;;) {
      MouseDriver::State s = p.mouse().Poll();
      // Keeps a state only when the buttons change, so the many polls shrink to released, pressed,
      // released.
      if (seen.empty() || s.buttons != seen.back().buttons) seen.push_back(s);
    }
    return 0;
  });
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[1].buttons, MouseDriver::kLeft);
  // Click takes row and column from 1, the driver counts 8 units a cell from 0: column 3 gives (3
  // - 1) * 8 = 16, row 24 gives 23 * 8 = 184.
  EXPECT_EQ(seen[1].x, 16);
  EXPECT_EQ(seen[1].y, 184);
  EXPECT_EQ(seen.back().buttons, 0);
  EXPECT_EQ(pc.mouse().Row(), 23);
  EXPECT_EQ(pc.mouse().Column(), 2);
}

TEST(MouseDriverTest, APressReleasedBeforeTheNextReadIsStillSeen) {
  MouseDriver mouse;
  mouse.SetInstalled(true);
  mouse.SetButtons(MouseDriver::kRight);
  mouse.SetButtons(0);
  // A press is kept until one Poll has reported it, even if the button is up again by then; the
  // next Poll gives the true state.
  EXPECT_EQ(mouse.Poll().buttons, MouseDriver::kRight);
  EXPECT_EQ(mouse.Poll().buttons, 0);
  // A button still down stays reported.
  mouse.SetButtons(MouseDriver::kLeft);
  EXPECT_EQ(mouse.Poll().buttons, MouseDriver::kLeft);
  EXPECT_EQ(mouse.Poll().buttons, MouseDriver::kLeft);
}

TEST(HeadlessScriptTest, AClickBetweenKeyboardPollsIsNotLost) {
  // The viewer polls the mouse and the keyboard in turn; each poll takes
  // one step of the script, so the release may come before the mouse is
  // read again.
  HeadlessPc pc;
  pc.Click(5, 10);
  int clicked = 0;
  (void)pc.Run([&](Platform& p) {
    for (;;) {
      if (p.mouse().Poll().buttons != 0) ++clicked;
      (void)p.PollKey();
    }
    return 0;
  });
  EXPECT_GE(clicked, 1);
}

TEST(HeadlessScriptTest, ThenRunsWhenTheScriptGetsThere) {
  HeadlessPc pc;
  std::vector<std::string> order;
  // The check must not run within the poll that hands out "1", or it would be noted before that
  // key.
  pc.Keys("1").Then([&] { order.push_back("check"); }).Keys("2");
  (void)pc.Run([&](Platform& p) {
    for (;;) {
      std::string key = p.PollKey();
      if (!key.empty()) order.push_back(key);
    }
    return 0;
  });
  EXPECT_EQ(order, (std::vector<std::string>{"1", "check", "2"}));
}

TEST(HeadlessScriptTest, RunGivesTheExitStatusOrNothingWhenTheScriptEnded) {
  HeadlessPc pc;
  EXPECT_EQ(pc.Run([](Platform&) { return 4; }), std::optional<int>(4));
  // Exit does not return, so the lambda has no return statement and must name its result type.
  EXPECT_EQ(pc.Run([](Platform& p) -> int { p.Exit(9); }), std::optional<int>(9));
  pc.Keys("x");
  EXPECT_EQ(pc.Run([](Platform& p) {
    while (p.PollKey() != "x") {
    }
    // With "x" taken the script is empty, and one of these polls ends the run without a status.
    for (;;) (void)p.PollKey();
    return 0;
  }),
            std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST(HeadlessScriptTest, ModuleStateIsOnePerPlatform) {
  struct Counter {
    int value = 0;
  };
  HeadlessPc one, two;
  // State gives a reference to an object that lasts between calls, so the 5 is still there on the
  // next line.
  one.State<Counter>().value = 5;
  EXPECT_EQ(one.State<Counter>().value, 5);
  EXPECT_EQ(two.State<Counter>().value, 0);
}

}  // namespace
}  // namespace talemo
