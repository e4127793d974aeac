// IdleTick in a key loop on the virtual clock: when the saver starts, how
// it ends, and what is restored afterwards.
#include "dialog/idle_tick.h"

#include <gtest/gtest.h>

#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "platform/headless.h"

namespace talemo {
namespace {

// Not 0, because the saver sets the border to 0 and the change back must be visible.
constexpr int kBorder = 3;

// Puts a known picture on the screen, drives IdleTick from a key loop and compares the screen with
// that picture afterwards. The key script has to be queued on pc before RunLoop starts, since the
// loop ends only when it reads "q".
class IdleTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Digits in attribute 0x4E make both the text and the colours of the screen differ from a
    // blank one, so a restore that loses either is noticed.
    for (int c = 0; c < 80; ++c)
      pc.video().SetCell(7, c, static_cast<uint16_t>('0' + c % 10) | (0x4E << 8));
    pc.video().SetBorder(kBorder);
    pc.video().SetCursorShape(0x20, 0x20);
    // Taken after the drawing above; these are the copies ExpectRestored compares with.
    before_ = ScreenText(pc.video());
    before_attrs_ = ScreenAttributes(pc.video());
  }

  // A viewer-like key loop at stack depth 2; "q" ends it.
  std::optional<int> RunLoop(int idle_minutes, const std::string& saver = "", int mouse_flag = 0) {
    return pc.Run([&](Platform& p) {
      int last_second = 0;
      // last_second and countdown live outside the loop because IdleTick changes them by reference
      // and needs them again at its next call.
      int countdown = idle_minutes * 60;
      for (;;) {
        std::string key = p.PollKey();
        if (key.empty()) {
          IdleTick(p, stack_, depth_, last_second, saver, idle_minutes, countdown, kBorder,
                   mouse_flag);
          continue;
        }
        keys_.push_back(key);
        if (key == "q") return 0;
        // IdleTick is not called for a key that was read, so the loop itself has to start the
        // countdown again.
        countdown = idle_minutes * 60;
      }
    });
  }

  // Compares the text only; colours and border are checked separately.
  bool Blank() {
    std::string blank;
    for (int r = 0; r < 25; ++r) blank += std::string(80, ' ') + "\n";
    return ScreenText(pc.video()) == blank;
  }
  void ExpectRestored() {
    EXPECT_EQ(ScreenText(pc.video()), before_);
    EXPECT_EQ(ScreenAttributes(pc.video()), before_attrs_);
    EXPECT_EQ(pc.video().Border(), kBorder);
    EXPECT_FALSE(pc.video().CursorVisible());
    EXPECT_EQ(depth_, 2);
    EXPECT_EQ(pc.memory().BlockCount(), 0u) << "the saved screen's block is freed";
  }

  HeadlessPc pc;
  ScreenStack stack_{20};
  int depth_ = 2;
  std::vector<std::string> keys_;
  std::string before_, before_attrs_;
};

TEST_F(IdleTickTest, BlankSaverAfterAMinuteEndsOnAKeyItSwallows) {
  // One idle minute is 60 seconds: after 59 the screen is still there, after 59 + 2 = 61 it is
  // blank.
  pc.Wait(59).Then([&] { EXPECT_FALSE(Blank()) << "not yet after 59 s"; });
  pc.Wait(2).Then([&] {
    EXPECT_TRUE(Blank());
    EXPECT_EQ(pc.video().Border(), 0);
    EXPECT_FALSE(pc.video().CursorVisible());
    EXPECT_EQ(pc.video().CursorRow(), 0);
    EXPECT_EQ(pc.video().CursorColumn(), 0);
    // The saved screen occupies one more level of the stack while the saver runs.
    EXPECT_EQ(depth_, 3);
  });
  pc.Wait(30).Then([&] { EXPECT_TRUE(Blank()) << "the blank screen waits for a key"; });
  pc.Keys("x").Then([&] { ExpectRestored(); }).Keys("q");
  ASSERT_EQ(RunLoop(1), 0);
  EXPECT_EQ(keys_, std::vector<std::string>{"q"}) << "the saver's key is thrown away";
}

TEST_F(IdleTickTest, KeyRestartsTheCountdown) {
  // The key at 50 s restarts the minute, so 55 s later, 105 s after the start, nothing has
  // happened yet. Another 7 s make 62 s without a key, and the saver starts.
  pc.Wait(50).Keys("a").Wait(55).Then([&] { EXPECT_FALSE(Blank()); });
  pc.Wait(7).Then([&] { EXPECT_TRUE(Blank()); }).Keys("x").Keys("q");
  ASSERT_EQ(RunLoop(1), 0);
  EXPECT_EQ(keys_, (std::vector<std::string>{"a", "q"}));
}

TEST_F(IdleTickTest, IdleTimeZeroNeverStartsTheSaver) {
  // The countdown starts at 0 * 60 = 0 here, and that must not count as time run out, even after
  // three hours.
  pc.Wait(3 * 3600).Then([&] { EXPECT_FALSE(Blank()); }).Keys("q");
  ASSERT_EQ(RunLoop(0), 0);
  EXPECT_TRUE(pc.recording_shell().Lines().empty());
}

TEST_F(IdleTickTest, SaverProgramRunsOnBlackBorderAndScreenComesBackExactly) {
  // Stands in for the saver program. It sees a blank screen with a visible cursor, whereas the
  // built-in blank saver hides it. It then leaves stray characters and border 9 behind, so the
  // restore has real damage to undo.
  pc.recording_shell().SetHandler([&](const CommandLine&, int* exit_code) {
    EXPECT_TRUE(Blank());
    EXPECT_EQ(pc.video().Border(), 0);
    EXPECT_TRUE(pc.video().CursorVisible());
    for (int r = 0; r < 25; ++r) pc.video().SetCell(r, r, '*' | (0x0C << 8));  // the saver draws
    pc.video().SetBorder(9);
    *exit_code = 0;
    return 0;
  });
  // No key is needed here: the saver is over when its program returns.
  pc.Wait(61).Then([&] { ExpectRestored(); }).Keys("q");
  ASSERT_EQ(RunLoop(1, "STARS.EXE /d"), 0);
  EXPECT_EQ(pc.recording_shell().Lines(), std::vector<std::string>{"STARS.EXE /d"});
}

TEST_F(IdleTickTest, SaverThatCannotRunStillRestores) {
  pc.SetInteractive(false);
  pc.Wait(61).Then([&] { ExpectRestored(); }).Keys("q");
  // The command is tried once; its failure is reported, and the screen comes back just as after a
  // successful run.
  ASSERT_EQ(RunLoop(1, "NOPE.EXE"), 0);
  EXPECT_EQ(pc.recording_shell().Lines().size(), 1u);
  ASSERT_EQ(pc.Reports().size(), 1u);
  EXPECT_NE(pc.Reports()[0].find("NOPE.EXE"), std::string::npos);
}

TEST_F(IdleTickTest, MouseCursorHiddenDuringSaverOnlyWithTheFlag) {
  MouseCursorOn(pc);
  ASSERT_TRUE(pc.mouse().CursorShown());
  pc.Wait(61).Then([&] { EXPECT_FALSE(pc.mouse().CursorShown()); }).Keys("x").Then([&] {
    EXPECT_TRUE(pc.mouse().CursorShown());
  });
  pc.Keys("q");
  ASSERT_EQ(RunLoop(1, "", -1), 0);

  HeadlessPc other;
  // With one second left and the clock at second 30 against last = 0, a single call counts down to
  // 0 and runs the saver until "x" arrives. Afterwards the countdown is back at 1 * 60 = 60.
  int depth = 0, last = 0, countdown = 1;
  ScreenStack stack(4);
  other.Then([] {}).Keys("x");
  other.virtual_clock().SetTime(12, 0, 30);
  auto status = other.Run([&](Platform& p) {
    IdleTick(p, stack, depth, last, /*SaverCommand=*/"", /*IdleMinutes=*/1, countdown,
             /*BorderColour=*/0, /*mouse_flag=*/0);
    return 0;
  });
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(other.mouse().CursorShown()) << "without the flag the mouse is left alone";
  EXPECT_EQ(countdown, 60);
  EXPECT_EQ(last, 30);
}

TEST_F(IdleTickTest, ScreenThatCannotBeSavedIsNotBlanked) {
  // With no memory to be had, saving the screen fails. The saver then has to stay off, as the
  // screen could not be brought back.
  pc.memory().SetLimit(0);
  pc.Wait(61)
      .Then([&] {
        EXPECT_FALSE(Blank());
        EXPECT_EQ(pc.recording_speaker().Tones().size(), 1u) << "the failed save's bell";
      })
      .Keys("q");
  ASSERT_EQ(RunLoop(1), 0);
  ExpectRestored();
}

TEST_F(IdleTickTest, OneCallCountsAtMostOneSecond) {
  int depth = 0, last = 0, countdown = 60;
  ScreenStack stack(4);
  pc.virtual_clock().SetTime(12, 0, 0);
  auto status = pc.Run([&](Platform& p) {
    IdleTick(p, stack, depth, last, /*SaverCommand=*/"", /*IdleMinutes=*/1, countdown,
             /*BorderColour=*/0, /*mouse_flag=*/0);
    EXPECT_EQ(countdown, 60) << "same second as last time";
    // The clock jumps by 45 seconds, yet the countdown drops from 60 to 59: a call compares
    // seconds for a change and does not measure the distance.
    pc.virtual_clock().SetTime(12, 0, 45);
    IdleTick(p, stack, depth, last, /*SaverCommand=*/"", /*IdleMinutes=*/1, countdown,
             /*BorderColour=*/0, /*mouse_flag=*/0);
    EXPECT_EQ(countdown, 59);
    EXPECT_EQ(last, 45);
    return 0;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace talemo
