// Terminal byte decoding: xterm CSI and SS3 key sequences, Alt as an Esc
// prefix, SGR and X10 mouse reports, UTF-8 text mapped to code page 437.
#include "platform/terminal/key_decoder.h"

#include <array>
#include <charconv>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace talemo {
namespace {

constexpr char kEscByte = '\x1b';

// Scan codes of one extended key, plain and with Shift, Ctrl or Alt held, as
// the PC's enhanced keyboard gives them.
struct ExtendedScan {
  uint8_t plain, shift, ctrl, alt;
};

constexpr ExtendedScan kUp{72, 72, 141, 152}, kDown{80, 80, 145, 160}, kLeft{75, 75, 115, 155},
    kRight{77, 77, 116, 157}, kHome{71, 71, 119, 151}, kEnd{79, 79, 117, 159},
    kPgUp{73, 73, 132, 153}, kPgDn{81, 81, 118, 161}, kIns{82, 82, 146, 162},
    kDel{83, 83, 147, 163};

ExtendedScan FunctionKey(int n) {  // n = 1..12
  if (n <= 10) {
    auto k = static_cast<uint8_t>(n - 1);
    return {static_cast<uint8_t>(59 + k), static_cast<uint8_t>(84 + k),
            static_cast<uint8_t>(94 + k), static_cast<uint8_t>(104 + k)};
  }
  auto k = static_cast<uint8_t>(n - 11);
  return {static_cast<uint8_t>(133 + k), static_cast<uint8_t>(135 + k),
          static_cast<uint8_t>(137 + k), static_cast<uint8_t>(139 + k)};
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
uint16_t WithModifier(ExtendedScan k, int modifier) {
  int bits = modifier > 1 ? modifier - 1 : 0;
  uint8_t scan = k.plain;
  if (bits & (2 | 8)) {
    scan = k.alt;
  } else if (bits & 4) {
    scan = k.ctrl;
  } else if (bits & 1) {
    scan = k.shift;
  }
  return keystroke::Extended(scan);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The keys that CSI and SS3 sequences share, by their final byte; 0 for
// other finals.
uint16_t CursorOrFunctionKey(char final, int modifier) {
  switch (final) {
    case 'A': return WithModifier(kUp, modifier);
    case 'B': return WithModifier(kDown, modifier);
    case 'C': return WithModifier(kRight, modifier);
    case 'D': return WithModifier(kLeft, modifier);
    case 'H': return WithModifier(kHome, modifier);
    case 'F': return WithModifier(kEnd, modifier);
    case 'P': return WithModifier(FunctionKey(1), modifier);
    case 'Q': return WithModifier(FunctionKey(2), modifier);
    case 'R': return WithModifier(FunctionKey(3), modifier);
    case 'S': return WithModifier(FunctionKey(4), modifier);
    default: return 0;
  }
}

// Numbers of a parameter string "a;b;c"; an empty field is 0.
std::array<int, 4> Parameters(std::string_view text) {
  std::array<int, 4> p{};
  std::size_t field = 0;
  for (char c : text) {
    if (c == ';') {
      if (++field == p.size()) break;
    } else if (IsDigit(c) && p[field] < 100000) {
      p[field] = p[field] * 10 + (c - '0');
    }
  }
  return p;
}

// The Alt-combinations that the PC gives a scan code of their own.
uint16_t AltKey(uint8_t c) {
  if (uint8_t scan = LetterScanCode(static_cast<char>(c))) return keystroke::Extended(scan);
  if (c >= '1' && c <= '9') return keystroke::Extended(static_cast<uint8_t>(120 + (c - '1')));
  switch (c) {
    case '0': return keystroke::Extended(129);
    case '-': return keystroke::Extended(130);
    case '=': return keystroke::Extended(131);
    case '\r': return keystroke::Extended(0x1C);
    case '\t': return keystroke::Extended(0xA5);
    case '\b':
    case 0x7F: return keystroke::Extended(0x0E);
    default: return 0;
  }
}

// The key of an ASCII byte (not Esc); 0 for bytes that are no key.
uint16_t AsciiKey(uint8_t c) {
  switch (c) {
    case '\r': return keystroke::kEnter;
    case '\n': return 0x1C0A;  // Ctrl-Enter
    case '\t': return keystroke::kTab;
    case '\b':
    case 0x7F: return keystroke::kBackspace;
    case 0: return 0;
    default: break;
  }
  if (c >= 1 && c <= 26) {
    return static_cast<uint16_t>(LetterScanCode(static_cast<char>('a' + c - 1)) << 8 | c);
  }
  return CharacterKeystroke(c);
}

// Wheel reports carry button 64 (up) or 65 (down); 66 and 67 are the
// sideways tilt, which no window uses.
void WheelNotch(int button, int column, int row, std::vector<TerminalInput>& out) {
  if ((button & 3) == 0) out.push_back(TerminalInput::Wheel(-1, column, row));
  if ((button & 3) == 1) out.push_back(TerminalInput::Wheel(+1, column, row));
}

// The key of ESC [ number ; modifier ~, 0 for a number that names none.
uint16_t TildeKey(int number, int modifier) {
  switch (number) {
    case 1:
    case 7: return WithModifier(kHome, modifier);
    case 2: return WithModifier(kIns, modifier);
    case 3: return WithModifier(kDel, modifier);
    case 4:
    case 8: return WithModifier(kEnd, modifier);
    case 5: return WithModifier(kPgUp, modifier);
    case 6: return WithModifier(kPgDn, modifier);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return WithModifier(FunctionKey(number - 10), modifier);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return WithModifier(FunctionKey(number - 11), modifier);
    case 23:
    case 24: return WithModifier(FunctionKey(number - 12), modifier);
    default: return 0;
  }
}

}  // namespace

uint16_t CharacterKeystroke(uint8_t code) {
  uint8_t scan = LetterScanCode(static_cast<char>(code));
  if (code == ' ') scan = 0x39;
  if (code >= '1' && code <= '9') scan = static_cast<uint8_t>(2 + (code - '1'));
  if (code == '0') scan = 11;
  return static_cast<uint16_t>(scan << 8 | code);
}

std::vector<TerminalInput> KeyDecoder::Feed(std::string_view bytes, int64_t now_micros) {
  // Bytes held from long ago are not the start of what comes now.
  std::vector<TerminalInput> out = Resolve(now_micros);
  if (now_micros >= Deadline()) skipping_csi_ = false;
  if (!bytes.empty()) last_byte_micros_ = now_micros;
  pending_.append(bytes);
  Drain(out);
  return out;
}

std::vector<TerminalInput> KeyDecoder::Resolve(int64_t now_micros) {
  std::vector<TerminalInput> out;
  if (pending_.empty() || now_micros < Deadline()) return out;
  while (!pending_.empty()) {
    std::size_t used = DecodeOne(pending_, out);
    if (used == 0) {
      // Nothing more will come: an Esc stands for itself (Esc O is what
      // Alt-O sends), anything else unfinished is dropped.
      if (pending_[0] == kEscByte && pending_ == "\x1bO") {
        out.push_back(TerminalInput::Key(keystroke::Extended(24)));
        used = 2;
      } else {
        if (pending_[0] == kEscByte) out.push_back(TerminalInput::Key(keystroke::kEsc));
        used = 1;
      }
    }
    pending_.erase(0, used);
  }
  return out;
}

void KeyDecoder::Drain(std::vector<TerminalInput>& out) {
  std::size_t done = 0;
  while (done < pending_.size()) {
    std::size_t used = DecodeOne(std::string_view(pending_).substr(done), out);
    if (used == 0) break;
    done += used;
  }
  pending_.erase(0, done);
}

std::size_t KeyDecoder::SkipOverlongCsi(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;
  if (i == s.size()) return i;
  skipping_csi_ = false;
  return s[i] >= 0x40 && s[i] <= 0x7E ? i + 1 : i;  // a final byte ends it
}

std::size_t KeyDecoder::DecodeOne(std::string_view s, std::vector<TerminalInput>& out) {
  if (skipping_csi_) {
    if (std::size_t used = SkipOverlongCsi(s)) return used;
  }
  auto c = static_cast<uint8_t>(s[0]);
  if (c == kEscByte) return DecodeEscape(s, out);
  if (c >= 0x80) return DecodeUtf8(s, out);
  if (uint16_t key = AsciiKey(c)) out.push_back(TerminalInput::Key(key));
  return 1;
}

std::size_t KeyDecoder::DecodeEscape(std::string_view s, std::vector<TerminalInput>& out) {
  if (s.size() < 2) return 0;
  auto c = static_cast<uint8_t>(s[1]);
  if (c == '[') return DecodeCsi(s, out);
  if (c == 'O') {
    // SS3: ESC O [modifier digits] final.
    std::size_t i = 2;
    while (i < s.size() && IsDigit(s[i]) && i < 8) ++i;
    if (i >= s.size()) return 0;
    int modifier = Parameters(s.substr(2, i - 2))[0];
    uint16_t key = CursorOrFunctionKey(s[i], modifier);
    if (s[i] == 'M') key = keystroke::kEnter;
    // Keypad in application mode: ESC O j..y are * + , - . / 0..9.
    if (s[i] >= 'j' && s[i] <= 'y') key = CharacterKeystroke(static_cast<uint8_t>(s[i] - 0x40));
    if (key) out.push_back(TerminalInput::Key(key));
    return i + 1;
  }
  if (c == kEscByte) {
    out.push_back(TerminalInput::Key(keystroke::kEsc));
    return 1;
  }
  if (uint16_t key = AltKey(c)) {
    out.push_back(TerminalInput::Key(key));
    return 2;
  }
  // Esc followed by a key that has no Alt form: both keys, as typed.
  out.push_back(TerminalInput::Key(keystroke::kEsc));
  return 1;
}

std::size_t KeyDecoder::DecodeCsi(std::string_view s, std::vector<TerminalInput>& out) {
  if (s.size() < 3) return 0;
  if (s[2] == '<') return DecodeMouse(s, out);
  if (s[2] == 'M') return DecodeX10Mouse(s, out);
  if (s[2] == '[') {
    // The Linux console's F1 to F5: ESC [ [ A..E.
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') {
      out.push_back(TerminalInput::Key(keystroke::Extended(FunctionKey(s[3] - 'A' + 1).plain)));
    }
    return 4;
  }
  // No key's sequence is longer; the bytes held for one stay bounded.
  constexpr std::size_t kLongest = 32;
  std::size_t i = 2;
  while (i < s.size() && i < kLongest && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  while (i < s.size() && i < kLongest && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= kLongest) {
    skipping_csi_ = true;
    return i;
  }
  if (i >= s.size()) return 0;
  char final = s[i];
  if (final < 0x40 || final > 0x7E) return i;  // broken sequence: dropped
  std::string_view params = s.substr(2, i - 2);
  std::size_t used = i + 1;
  if (!params.empty() && !IsDigit(params[0]) && params[0] != ';') return used;  // private
  auto p = Parameters(params);
  int modifier = p[1];
  uint16_t key = CursorOrFunctionKey(final, modifier);
  if (final == 'Z') key = keystroke::Extended(scan::kShiftTab);
  if (final == '~') key = TildeKey(p[0], modifier);
  if (key) out.push_back(TerminalInput::Key(key));
  return used;
}

std::size_t KeyDecoder::DecodeX10Mouse(std::string_view s, std::vector<TerminalInput>& out) {
  // X10 mouse report: three bytes of button, column and row, offset by 32.
  if (s.size() < 6) return 0;
  int b = static_cast<uint8_t>(s[3]) - 32;
  int column = static_cast<uint8_t>(s[4]) - 33;
  int row = static_cast<uint8_t>(s[5]) - 33;
  if ((b & 64) != 0) {
    WheelNotch(b, column, row, out);
  } else {
    if ((b & 3) == 3) {
      mouse_buttons_ = 0;
    } else if ((b & 32) == 0) {
      constexpr int kBit[3] = {MouseDriver::kLeft, MouseDriver::kMiddle, MouseDriver::kRight};
      mouse_buttons_ |= kBit[b & 3];
    }
    out.push_back(TerminalInput::Mouse(mouse_buttons_, column, row));
  }
  return 6;
}

std::size_t KeyDecoder::DecodeMouse(std::string_view s, std::vector<TerminalInput>& out) {
  // SGR report: ESC [ < button ; column ; row, then M (press or motion) or
  // m (release); column and row count from 1.
  // The byte after the longest report still decides, so that it does not
  // matter whether it came with the same read.
  constexpr std::size_t kLongest = 24;
  std::size_t i = 3;
  while (i < s.size() && (IsDigit(s[i]) || s[i] == ';') && i < kLongest) ++i;
  if (i >= s.size()) return 0;
  if (IsDigit(s[i]) || s[i] == ';') {
    skipping_csi_ = true;  // longer than any report
    return i;
  }
  if (s[i] != 'M' && s[i] != 'm') return i;
  auto p = Parameters(s.substr(3, i - 3));
  int b = p[0];
  if (b & 64) {
    if (s[i] == 'M') WheelNotch(b, p[1] - 1, p[2] - 1, out);
    return i + 1;
  }
  constexpr int kBit[4] = {MouseDriver::kLeft, MouseDriver::kMiddle, MouseDriver::kRight, 0};
  int bit = kBit[b & 3];
  if (s[i] == 'm') {
    mouse_buttons_ &= ~bit;
  } else if ((b & 32) == 0) {
    mouse_buttons_ |= bit;
  }
  out.push_back(TerminalInput::Mouse(mouse_buttons_, p[1] - 1, p[2] - 1));
  return i + 1;
}

std::size_t KeyDecoder::DecodeUtf8(std::string_view s, std::vector<TerminalInput>& out) {
  auto lead = static_cast<uint8_t>(s[0]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return 1;  // stray continuation or invalid lead
  char32_t cp = lead & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= s.size()) return 0;
    auto c = static_cast<uint8_t>(s[k]);
    if ((c & 0xC0) != 0x80) return k;  // broken: drop what came so far
    cp = cp << 6 | (c & 0x3F);
  }
  const uint8_t code = UnicodeToCp437(cp);
  out.push_back(code != 0 ? TerminalInput::Key(CharacterKeystroke(code))
                          : TerminalInput::Untypable());
  return length;
}

}  // namespace talemo
