// The terminal key decoder: byte sequences to PC keystroke words, the lone
// Esc timeout, Alt-letters, mouse reports and sequences split across reads.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace talemo {
namespace {

constexpr int64_t kLater = KeyDecoder::kEscapeTimeoutMicros + 1;

std::vector<uint16_t> Keys(const std::vector<TerminalInput>& inputs) {
  std::vector<uint16_t> keys;
  for (const auto& i : inputs) {
    if (i.kind == TerminalInput::Kind::kKey) keys.push_back(i.key);
  }
  return keys;
}

// Feeds the bytes at once and lets the timeout pass.
std::vector<uint16_t> Decode(const std::string& bytes) {
  KeyDecoder d;
  auto out = d.Feed(bytes, 0);
  auto rest = d.Resolve(kLater);
  out.insert(out.end(), rest.begin(), rest.end());
  return Keys(out);
}

uint16_t Ext(uint8_t scan_code) { return keystroke::Extended(scan_code); }

struct Case {
  const char* name;
  std::string bytes;
  std::vector<uint16_t> keys;
};

// The sequences of the keys, in a table of their own that the split test
// below goes over as well.
const std::vector<Case>& KeyCases() {
  static const std::vector<Case> cases = {
      {"letter", "a", {0x1E61}},
      {"capital", "H", {0x2348}},
      {"digit", "7", {0x0837}},
      {"punctuation", "!", {0x0021}},
      {"enter", "\r", {keystroke::kEnter}},
      {"tab", "\t", {keystroke::kTab}},
      {"delete as backspace", "\x7f", {keystroke::kBackspace}},
      {"ctrl-h as backspace", "\b", {keystroke::kBackspace}},
      {"ctrl-a", "\x01", {0x1E01}},
      {"up", "\x1b[A", {Ext(scan::kUp)}},
      {"down", "\x1b[B", {Ext(scan::kDown)}},
      {"right", "\x1b[C", {Ext(scan::kRight)}},
      {"left", "\x1b[D", {Ext(scan::kLeft)}},
      {"up in application mode", "\x1bOA", {Ext(scan::kUp)}},
      {"home", "\x1b[H", {Ext(scan::kHome)}},
      {"end", "\x1b[F", {Ext(scan::kEnd)}},
      {"home tilde", "\x1b[1~", {Ext(scan::kHome)}},
      {"end tilde", "\x1b[4~", {Ext(scan::kEnd)}},
      {"insert", "\x1b[2~", {Ext(scan::kIns)}},
      {"delete", "\x1b[3~", {Ext(scan::kDel)}},
      {"page up", "\x1b[5~", {Ext(scan::kPgUp)}},
      {"page down", "\x1b[6~", {Ext(scan::kPgDn)}},
      {"f1", "\x1bOP", {Ext(scan::kF1)}},
      {"f4", "\x1bOS", {Ext(scan::kF4)}},
      {"f1 linux console", "\x1b[[A", {Ext(scan::kF1)}},
      {"f5", "\x1b[15~", {Ext(scan::kF5)}},
      {"f6", "\x1b[17~", {Ext(scan::kF6)}},
      {"f10", "\x1b[21~", {Ext(scan::kF10)}},
      {"f12", "\x1b[24~", {Ext(134)}},
      {"shift-f1", "\x1b[1;2P", {Ext(84)}},
      {"alt-up", "\x1b[1;3A", {Ext(152)}},
      {"ctrl-left", "\x1b[1;5D", {Ext(115)}},
      {"ctrl-page-down", "\x1b[6;5~", {Ext(118)}},
      {"shift-tab", "\x1b[Z", {Ext(scan::kShiftTab)}},
      {"keypad enter", "\x1bOM", {keystroke::kEnter}},
      {"keypad digit", "\x1bOq", {0x0231}},
      {"alt-h", "\x1bh", {Ext(scan::kAltH)}},
      {"alt-a",
       "\x1b"
       "a",
       {Ext(scan::kAltA)}},
      {"alt-m", "\x1bm", {Ext(scan::kAltM)}},
      {"alt-j", "\x1bj", {Ext(scan::kAltJ)}},
      {"alt-f",
       "\x1b"
       "f",
       {Ext(scan::kAltF)}},
      {"alt-p", "\x1bp", {Ext(scan::kAltP)}},
      {"alt-shift-p", "\x1bP", {Ext(scan::kAltP)}},
      {"alt-1",
       "\x1b"
       "1",
       {Ext(120)}},
      {"esc then a key without alt form", "\x1b!", {keystroke::kEsc, 0x0021}},
      {"two esc", "\x1b\x1b", {keystroke::kEsc, keystroke::kEsc}},
      {"esc before a sequence", "\x1b\x1b[A", {keystroke::kEsc, Ext(scan::kUp)}},
      {"unknown sequence ignored", "\x1b[99~x", {0x2D78}},
      {"private sequence ignored", "\x1b[?1;2cx", {0x2D78}},
      {"utf-8 box drawing", "\xe2\x94\x80", {0x00C4}},
      {"utf-8 latin letter", "\xc3\xa9", {0x0082}},
      {"utf-8 shade", "\xe2\x96\x91", {0x00B0}},
      {"utf-8 without cp437 form",
       "\xe2\x82\xac"
       "b",
       {0x3062}},
      {"utf-8 smiley is no control code", "\xe2\x98\xba", {}},
      {"stray continuation byte", "\x80z", {0x2C7A}},
      {"several keys in one read", "ab\r", {0x1E61, 0x3062, keystroke::kEnter}},
  };
  return cases;
}

TEST(KeyDecoderTest, SequencesGiveThePcKeystrokes) {
  for (const Case& c : KeyCases()) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoderTest, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  EXPECT_TRUE(d.Feed("\x1b", 1000).empty());
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(d.Deadline(), 1000 + KeyDecoder::kEscapeTimeoutMicros);
  EXPECT_TRUE(d.Resolve(1000 + KeyDecoder::kEscapeTimeoutMicros - 1).empty());
  EXPECT_EQ(Keys(d.Resolve(1000 + KeyDecoder::kEscapeTimeoutMicros)),
            std::vector<uint16_t>{keystroke::kEsc});
  EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoderTest, EscFollowedInTimeIsAnAltKey) {
  KeyDecoder d;
  EXPECT_TRUE(d.Feed("\x1b", 0).empty());
  EXPECT_EQ(Keys(d.Feed("h", 10'000)), std::vector<uint16_t>{Ext(scan::kAltH)});
}

TEST(KeyDecoderTest, EscFollowedTooLateIsEscThenTheKey) {
  KeyDecoder d;
  EXPECT_TRUE(d.Feed("\x1b", 0).empty());
  EXPECT_EQ(Keys(d.Feed("h", kLater)), (std::vector<uint16_t>{keystroke::kEsc, 0x2368}));
}

TEST(KeyDecoderTest, LoneAltOResolvesAsAltO) {
  EXPECT_EQ(Decode("\x1bO"), std::vector<uint16_t>{Ext(24)});
}

TEST(KeyDecoderTest, IncompleteSequenceAtTimeoutIsEscAndText) {
  EXPECT_EQ(Decode("\x1b[1;"), (std::vector<uint16_t>{keystroke::kEsc, 0x005B, 0x0231, 0x003B}));
}

TEST(KeyDecoderTest, SequencesSplitAcrossReads) {
  const std::vector<std::vector<std::string>> splits = {
      {"\x1b", "[", "A"}, {"\x1b[", "1", "5~"}, {"\x1b[1;", "3A"}, {"\x1bO", "P"}};
  const std::vector<uint16_t> expected = {Ext(scan::kUp), Ext(scan::kF5), Ext(152), Ext(scan::kF1)};
  for (std::size_t i = 0; i < splits.size(); ++i) {
    KeyDecoder d;
    std::vector<uint16_t> keys;
    int64_t t = 0;
    for (const std::string& part : splits[i]) {
      auto got = Keys(d.Feed(part, t));
      keys.insert(keys.end(), got.begin(), got.end());
      t += 5'000;
    }
    EXPECT_EQ(keys, std::vector<uint16_t>{expected[i]}) << i;
    EXPECT_FALSE(d.Pending());
  }
}

// Everything the decoder gives for `pieces` fed one after the other at
// the same moment, then the timeout.
std::vector<TerminalInput> DecodePieces(const std::vector<std::string_view>& pieces) {
  KeyDecoder d;
  std::vector<TerminalInput> out;
  for (std::string_view piece : pieces) {
    auto got = d.Feed(piece, 0);
    out.insert(out.end(), got.begin(), got.end());
  }
  auto rest = d.Resolve(kLater);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// The pieces of `bytes` cut before each position whose bit is set in
// `cuts` (bit k: a cut between byte k and byte k + 1).
std::vector<std::string_view> Cut(std::string_view bytes, const std::vector<std::size_t>& cuts) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at : cuts) {
    pieces.push_back(bytes.substr(start, at - start));
    start = at;
  }
  pieces.push_back(bytes.substr(start));
  return pieces;
}

// However the reads split the bytes, the same keys and mouse reports come
// out: every split of the shorter sequences, and of the longer ones every
// split with at most two cuts and the split into single bytes. Fuzzing
// found a CSI of 31 parameter digits that gave no key at once and two
// typed keys byte by byte.
TEST(KeyDecoderTest, TheSameBytesGiveTheSameKeysHoweverTheReadsSplitThem) {
  std::vector<std::string> sequences = {
      std::string("\x1b[") + std::string(31, '1') + "~",
      std::string("\x1b[") + std::string(30, '1') + "A",
      std::string("\x1b[") + std::string(29, '1') + "~x",
      std::string("\x1b[") + std::string(40, ';') + "Bq",
      std::string("\x1b[<") + std::string(30, '0') + ";1;1Mz",
      "\x1b[<111111171111121111111M",  // found by fuzzing: 21 digits and M
      std::string("\x1bO") + std::string(10, '5') + "P",
      "\x1b[1;5D\x1b[<0;11;4M\x1b[<0;11;4mq",
      // Split so that the hex escape ends before the "a".
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "\x1b\x1b[A\x1b"
      "a\x1bO\x1b[[A",
      "\x1b[15~\xe2\x94\x80\xc3\xa9\x80z",
      "\x1b[?1;2cx\x1b[1!1~",
      std::string("\x1b[M") + char(32) + char(38) + char(35) + "\x1b[Z",
  };
  for (const Case& c : KeyCases()) sequences.push_back(c.bytes);
  for (const std::string& bytes : sequences) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::vector<TerminalInput> whole = DecodePieces({bytes});
    const std::size_t gaps = bytes.size() - 1;
    if (gaps <= 14) {
      for (uint32_t mask = 0; mask < (1u << gaps); ++mask) {
        std::vector<std::size_t> cuts;
        for (std::size_t k = 0; k < gaps; ++k) {
          if (mask & (1u << k)) cuts.push_back(k + 1);
        }
        ASSERT_EQ(DecodePieces(Cut(bytes, cuts)), whole) << "split mask " << mask;
      }
      continue;
    }
    for (std::size_t a = 1; a <= gaps; ++a) {
      ASSERT_EQ(DecodePieces(Cut(bytes, {a})), whole) << "cut at " << a;
      for (std::size_t b = a + 1; b <= gaps; ++b)
        ASSERT_EQ(DecodePieces(Cut(bytes, {a, b})), whole) << "cuts at " << a << ", " << b;
    }
    std::vector<std::size_t> every(gaps);
    for (std::size_t k = 0; k < gaps; ++k) every[k] = k + 1;
    ASSERT_EQ(DecodePieces(Cut(bytes, every)), whole) << "byte by byte";
  }
}

// The fuzzing finding itself: a CSI longer than any key's is swallowed
// to its final byte, and the key after it still counts.
TEST(KeyDecoderTest, AnOverlongCsiGivesNoKey) {
  const std::string overlong = std::string("\x1b[") + std::string(31, '1') + "~";
  EXPECT_EQ(Decode(overlong), std::vector<uint16_t>{});
  EXPECT_EQ(Decode(overlong + "x"), std::vector<uint16_t>{0x2D78});
  EXPECT_EQ(Decode(std::string("\x1b[") + std::string(30, '1') + "A"), std::vector<uint16_t>{});
  EXPECT_EQ(Decode("\x1b[<111111171111121111111Mx"), std::vector<uint16_t>{0x2D78});
}

TEST(KeyDecoderTest, Utf8SplitAcrossReadsAndBrokenUtf8) {
  KeyDecoder d;
  EXPECT_TRUE(d.Feed("\xe2\x94", 0).empty());
  EXPECT_EQ(Keys(d.Feed("\x80", 1000)), std::vector<uint16_t>{0x00C4});
  // A character cut off for good is dropped, the key after it is kept.
  EXPECT_TRUE(d.Feed("\xe2\x94", 2000).empty());
  EXPECT_TRUE(d.Resolve(2000 + kLater).empty());
  EXPECT_EQ(Keys(d.Feed("x", 3000 + kLater)), std::vector<uint16_t>{0x2D78});
}

// A whole character that code page 437 lacks has no keystroke, but it is
// not lost without a trace: it comes as untypable, in its place, for the
// terminal to ring the bell.
TEST(KeyDecoderTest, ACharacterThePcLacksComesAsUntypable) {
  KeyDecoder d;
  EXPECT_EQ(d.Feed("a\xe2\x82\xac\xe6\x97\xa5"
                   "b",
                   0),
            (std::vector{TerminalInput::Key(0x1E61), TerminalInput::Untypable(),
                         TerminalInput::Untypable(), TerminalInput::Key(0x3062)}));
  EXPECT_EQ(d.Feed("\xc3\xa9", 0), (std::vector{TerminalInput::Key(0x0082)}));
}

TEST(KeyDecoderTest, SgrMouseReportsGiveButtonsAndCells) {
  KeyDecoder d;
  auto press = d.Feed("\x1b[<0;11;4M", 0);
  ASSERT_EQ(press.size(), 1u);
  EXPECT_EQ(press[0], TerminalInput::Mouse(MouseDriver::kLeft, 10, 3));
  auto right = d.Feed("\x1b[<2;12;4M", 0);
  EXPECT_EQ(right[0], TerminalInput::Mouse(MouseDriver::kLeft | MouseDriver::kRight, 11, 3));
  auto drag = d.Feed("\x1b[<32;20;5M", 0);
  EXPECT_EQ(drag[0], TerminalInput::Mouse(MouseDriver::kLeft | MouseDriver::kRight, 19, 4));
  auto release = d.Feed("\x1b[<0;20;5m", 0);
  EXPECT_EQ(release[0], TerminalInput::Mouse(MouseDriver::kRight, 19, 4));
  auto release_right = d.Feed("\x1b[<2;20;5m", 0);
  EXPECT_EQ(release_right[0], TerminalInput::Mouse(0, 19, 4));
  auto middle = d.Feed("\x1b[<1;1;1M", 0);
  EXPECT_EQ(middle[0], TerminalInput::Mouse(MouseDriver::kMiddle, 0, 0));
  // The wheel is no button: a notch up or down at its cell, the tilt
  // nothing; the buttons held stay as they were.
  EXPECT_EQ(d.Feed("\x1b[<64;7;2M", 0), (std::vector{TerminalInput::Wheel(-1, 6, 1)}));
  EXPECT_EQ(d.Feed("\x1b[<65;7;2M", 0), (std::vector{TerminalInput::Wheel(+1, 6, 1)}));
  EXPECT_TRUE(d.Feed("\x1b[<66;1;1M\x1b[<67;1;1M", 0).empty());
  EXPECT_EQ(d.Feed("\x1b[<0;1;1M", 0)[0].buttons, MouseDriver::kMiddle | MouseDriver::kLeft);
}

TEST(KeyDecoderTest, X10WheelReportsGiveNotches) {
  KeyDecoder d;
  // Button 64 + 32 = '`' (up), 65 + 32 = 'a' (down); cells offset by 33.
  EXPECT_EQ(d.Feed("\x1b[M`%#", 0), (std::vector{TerminalInput::Wheel(-1, 4, 2)}));
  EXPECT_EQ(d.Feed("\x1b[Ma%#", 0), (std::vector{TerminalInput::Wheel(+1, 4, 2)}));
}

TEST(KeyDecoderTest, MouseReportSplitAndMixedWithKeys) {
  KeyDecoder d;
  EXPECT_TRUE(d.Feed("\x1b[<0;3", 0).empty());
  auto out = d.Feed(";2Mq", 1000);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], TerminalInput::Mouse(MouseDriver::kLeft, 2, 1));
  EXPECT_EQ(out[1], TerminalInput::Key(0x1071));
}

TEST(KeyDecoderTest, X10MouseReports) {
  KeyDecoder d;
  auto press = d.Feed(std::string("\x1b[M") + char(32 + 0) + char(33 + 5) + char(33 + 2), 0);
  ASSERT_EQ(press.size(), 1u);
  EXPECT_EQ(press[0], TerminalInput::Mouse(MouseDriver::kLeft, 5, 2));
  auto release = d.Feed(std::string("\x1b[M") + char(32 + 3) + char(33 + 5) + char(33 + 2), 0);
  EXPECT_EQ(release[0], TerminalInput::Mouse(0, 5, 2));
}

TEST(KeyDecoderTest, UnicodeToCp437CoversTheUpperHalf) {
  EXPECT_EQ(UnicodeToCp437(U'\u00C7'), 128);
  EXPECT_EQ(UnicodeToCp437(U'\u2588'), 219);
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), 255);
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), 0);  // a glyph of a control code: no key
  EXPECT_EQ(UnicodeToCp437(U'A'), 0);       // ASCII comes as bytes
}

}  // namespace
}  // namespace talemo
