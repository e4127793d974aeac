// FAKEDOS on the headless PC: the screen layout of lines and answers, the
// keys, scrolling at the bottom, the idle redraw and the wandering symbol.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakedos/fake_dos.h"
#include "platform/headless.h"

namespace talemo::fakedos {
namespace {

// Keys, waits and checks are queued as a script, and Run then starts FakeDosMain, which works
// through it. The checks in Then run between the keys, so they see the screen as it stands at that
// moment. Run gives 0 when the exit word ends the program and no value when the script runs out
// first. Expected random choices are worked out before Run from the same clock ticks the program
// starts with.
constexpr double kTick = 1.0 / kTicksPerSecond;

class PromptTest : public ::testing::Test {
 protected:
  // The run's generator, written out here so that the test does not take
  // the program's word for it.
  static int Next(uint32_t& seed) {
    // The product wraps at 32 bits, and the caller's seed moves on, so calls must come in the
    // program's own order of draws.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>(seed & 0x7FFF);
  }
  // The message of a run that starts now.
  std::string RunMessage() {
    // Call this before Run: the seed is the tick count at the start, and a clock that has moved
    // may pick another of the ten messages.
    uint32_t seed = pc.virtual_clock().Ticks();
    return std::string(Message(Next(seed) % 10));
  }
  std::optional<int> Run(std::vector<std::string> args = {}) {
    return pc.Run([&](Platform& p) { return FakeDosMain(p, args); });
  }
  // A row (1-based) without its trailing blanks.
  std::string Row(int row) {
    std::string text = ScreenRow(pc.video(), row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  bool OnlyRowHasText(int row) {
    // Row 0 matches no screen row, so OnlyRowHasText(0) asks for an empty screen.
    for (int r = 1; r <= 25; ++r) {
      if (r != row && !Row(r).empty()) return false;
    }
    return true;
  }

  HeadlessPc pc;
};

TEST_F(PromptTest, DefaultExitWordEndsOnAClearScreen) {
  pc.Keys("pelu\r");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(OnlyRowHasText(0));
  EXPECT_EQ(pc.video().CursorRow(), 0);
  EXPECT_EQ(pc.video().CursorColumn(), 0);
}

TEST_F(PromptTest, AnsweredLineThenMessageEmptyRowAndPrompt) {
  std::string message = RunMessage();
  pc.Then([&] {
      EXPECT_EQ(Row(1), "");
      EXPECT_EQ(Row(2), "C:\\>");
      EXPECT_EQ(pc.video().CursorRow(), 1);
      EXPECT_EQ(pc.video().CursorColumn(), 4);
    })
      .Keys("dir /w\r")
      .Then([&] {
        EXPECT_EQ(Row(2), "C:\\>dir /w");
        EXPECT_EQ(Row(3), message);
        EXPECT_EQ(Row(4), "");
        EXPECT_EQ(Row(5), "C:\\>");
        EXPECT_EQ(pc.video().CursorRow(), 4);
        EXPECT_EQ(pc.video().CursorColumn(), 4);
        EXPECT_EQ(pc.video().Attr(2, 0), 0x07);
      })
      .Keys("pelu\r");
  EXPECT_EQ(Run(), 0);
}

TEST_F(PromptTest, QuotedPromptIsUpperCased) {
  pc.Keys("x\r").Then([&] { EXPECT_EQ(Row(5), "A:\\DOS>"); }).Keys("secret\r");
  // The two separate arguments form one exit word, "secret", because blanks after a quoted prompt
  // are dropped.
  EXPECT_EQ(Run({"\"a:\\dos>\"", "sec", "ret"}), 0);
}

// The prompt keeps answering past the fifth line, always with the same
// message, and still ends on the exit word.
TEST_F(PromptTest, AnswersAnyNumberOfLinesWithOneMessage) {
  std::string message = RunMessage();
  for (int i = 0; i < 7; ++i) pc.Keys("line" + std::to_string(i) + "\r");
  pc.Then([&] {
      for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Row(2 + 3 * i), "C:\\>line" + std::to_string(i)) << i;
        EXPECT_EQ(Row(3 + 3 * i), message) << i;
      }
    }).Keys("pelu\r");
  EXPECT_EQ(Run(), 0);
}

TEST_F(PromptTest, ExitWordInAnotherCaseIsAnswered) {
  std::string message = RunMessage();
  pc.Keys("PELU\r").Then([&] { EXPECT_EQ(Row(3), message); });
  EXPECT_EQ(Run(), std::nullopt);
}

TEST_F(PromptTest, BangFirstHidesTheLine) {
  pc.Keys("!pel")
      .Then([&] {
        EXPECT_EQ(Row(2), "C:\\>");
        EXPECT_EQ(pc.video().CursorColumn(), 4);
      })
      // Backspace does nothing in a hidden line: the word stays whole.
      .Keys("\b")
      .Keys("u\r");
  // The exit word matches, so neither the "!" nor the backspace became part of the hidden line.
  EXPECT_EQ(Run(), 0);
}

TEST_F(PromptTest, BangElsewhereIsShownAndStored) {
  std::string message = RunMessage();
  pc.Keys("a!b\r").Then([&] {
    EXPECT_EQ(Row(2), "C:\\>a!b");
    EXPECT_EQ(Row(3), message);
  });
  EXPECT_EQ(Run(), std::nullopt);
  HeadlessPc again;
  again.Keys("x").Keys("\b").Keys("!\r");  // the key count, not the line, decides
  std::vector<std::string> args{"!"};
  // The line is empty again when "!" arrives, yet it is stored, as the match with the exit word
  // "!" shows.
  EXPECT_EQ(again.Run([&](Platform& p) { return FakeDosMain(p, args); }), 0);
}

TEST_F(PromptTest, BackspaceLeftAndIgnoredKeys) {
  pc.Keys("\b\b")
      .Then([&] {
        EXPECT_EQ(Row(2), "C:\\>");
        EXPECT_EQ(pc.video().CursorColumn(), 4);
      })
      .Keys("pelx\b")
      .Then([&] {
        EXPECT_EQ(Row(2), "C:\\>pel");
        EXPECT_EQ(pc.video().CursorColumn(), 7);
      })
      .Keys("q")
      .Ext(scan::kLeft)
      .Ext(scan::kUp)
      .Ext(scan::kF1)
      .Ext(scan::kDel)
      .Keys("\x03")
      .Then([&] { EXPECT_EQ(Row(2), "C:\\>pel"); })
      .Keys("u\r");
  // The match needs Left to have erased the "q" as a backspace would, and the other keys to have
  // left the line alone.
  EXPECT_EQ(Run(), 0);
}

TEST_F(PromptTest, ScrollsAtTheBottomRow) {
  std::string message = RunMessage();
  for (int i = 0; i < 9; ++i) pc.Keys("l" + std::to_string(i) + "\r");
  pc.Then([&] {
    // Eight prompts fill rows 2 to 23; the ninth answer scrolls.
    EXPECT_EQ(Row(22), "C:\\>l8");
    EXPECT_EQ(Row(23), message);
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(Row(25), "C:\\>");
    // Four rows have scrolled off by now: l1 was typed on row 5, and l8 would have stood on row 26
    // instead of 22.
    EXPECT_EQ(Row(1), "C:\\>l1");
    EXPECT_EQ(pc.video().CursorRow(), 24);
  });
  EXPECT_EQ(Run(), std::nullopt);
}

TEST_F(PromptTest, LongLineWrapsAndKeepsEightyBytes) {
  std::string word(80, 'x');
  pc.Keys(std::string(85, 'x'))
      .Then([&] {
        // Behind the four characters of the prompt 76 fit on row 2, and the other 9 wrap. All 85
        // are shown, but only 80 count for the exit word.
        EXPECT_EQ(Row(2), "C:\\>" + std::string(76, 'x'));
        EXPECT_EQ(Row(3), std::string(9, 'x'));
      })
      .Keys("\r");
  EXPECT_EQ(Run({word}), 0);
}

TEST_F(PromptTest, IdleRedrawsThePromptOneRowLower) {
  pc.Keys("pe")
      .Wait(7990 * kTick)
      .Then([&] { EXPECT_EQ(Row(2), "C:\\>pe"); })
      .Wait(20 * kTick)
      .Then([&] {
        // The redraw falls between 7990 and 8010 idle ticks. It clears the screen and shows the
        // prompt without the typed "pe".
        EXPECT_EQ(Row(3), "C:\\>");
        EXPECT_TRUE(OnlyRowHasText(3));
      })
      .Wait(8000 * kTick)
      .Then([&] {
        EXPECT_EQ(Row(4), "C:\\>");
        EXPECT_TRUE(OnlyRowHasText(4));
      })
      // The line typed before the redraw can still be completed.
      .Keys("lu\r");
  EXPECT_EQ(Run(), 0);
}

TEST_F(PromptTest, IdleRedrawAfterTheLastRowGoesToTheTop) {
  // Empty lines are answered as well, so nine of them bring the prompt to row 25, the last one.
  for (int i = 0; i < 9; ++i) pc.Keys("\r");
  pc.Wait(8010 * kTick).Then([&] {
    EXPECT_EQ(Row(1), "C:\\>");
    EXPECT_TRUE(OnlyRowHasText(1));
  });
  EXPECT_EQ(Run(), std::nullopt);
}

TEST_F(PromptTest, WanderingSymbolAfterTheFirstAnswer) {
  uint32_t seed = pc.virtual_clock().Ticks();
  Next(seed);  // the run message
  // The second draw fixes one symbol from 1 to 6 for the whole run.
  auto symbol = static_cast<uint8_t>(Next(seed) % 6 + 1);
  struct Spot {
    int row, column;
  };
  std::vector<Spot> spots;
  for (int i = 0; i < 3; ++i) {
    // Row comes before column. They count from 0 and reach 23 and 78, so the last row and column
    // never get the symbol.
    int row = Next(seed) % 24;
    int column = Next(seed) % 79;
    spots.push_back({row, column});
  }
  int symbol_cells = 0;
  // The queued checks hold these locals by reference and run only inside Run at the end of the
  // test.
  auto count_symbols = [&] {
    symbol_cells = 0;
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) symbol_cells += pc.video().Char(r, c) == symbol;
    }
  };
  pc.Wait(2.0)
      .Then([&] {
        count_symbols();
        EXPECT_EQ(symbol_cells, 0) << "no symbol before the first answer";
      })
      .Keys("x\r")
      .Wait(0.2)
      .Then([&] {
        // The first spot still fits after two idle seconds, so waiting for the first answer uses
        // up no random numbers.
        EXPECT_EQ(pc.video().Char(spots[0].row, spots[0].column), symbol);
        count_symbols();
        EXPECT_EQ(symbol_cells, 1);
        // The cursor stays at the prompt.
        EXPECT_EQ(pc.video().CursorRow(), 4);
        EXPECT_EQ(pc.video().CursorColumn(), 4);
      })
      .Wait(8 * kTick)
      .Then([&] {
        EXPECT_EQ(pc.video().Char(spots[1].row, spots[1].column), symbol);
        count_symbols();
        // A count of 1 shows that the symbol was removed from its old place when it moved.
        EXPECT_EQ(symbol_cells, 1);
      })
      .Wait(8 * kTick)
      .Then([&] { EXPECT_EQ(pc.video().Char(spots[2].row, spots[2].column), symbol); })
      .Keys("pelu\r");
  EXPECT_EQ(Run({"/v"}), 0);
}

}  // namespace
}  // namespace talemo::fakedos
