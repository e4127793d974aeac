// Turns the bytes a terminal sends into keystrokes of the PC keyboard and
// mouse reports. Pure: bytes and their arrival time go in, events come out,
// so a lone Esc (which starts every escape sequence too) is told apart from
// a sequence by a timeout that the caller's clock decides.
//
// Keystroke words are as the keyboard BIOS keeps them: character code in the
// low byte, scan code in the high byte; extended keys have character 0.
// Mouse positions are 0-based terminal cells (column, row).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace talemo {

struct TerminalInput {
  // kUntypable: a whole character that the PC keyboard has no key for (no
  // code-page-437 form), so that it is refused aloud rather than lost.
  enum class Kind { kKey, kMouse, kWheel, kUntypable };
  Kind kind = Kind::kKey;
  uint16_t key = 0;
  // For a mouse report: the buttons held after it (MouseDriver bits) and the
  // terminal cell it happened at.
  int buttons = 0;
  int column = 0;
  int row = 0;
  // For a wheel report: one notch, +1 down (towards the user), -1 up.
  int notches = 0;

  static TerminalInput Key(uint16_t word) { return {Kind::kKey, word, 0, 0, 0, 0}; }
  static TerminalInput Mouse(int buttons, int column, int row) {
    return {Kind::kMouse, 0, buttons, column, row, 0};
  }
  static TerminalInput Wheel(int notches, int column, int row) {
    return {Kind::kWheel, 0, 0, column, row, notches};
  }
  static TerminalInput Untypable() { return {Kind::kUntypable, 0, 0, 0, 0, 0}; }
  bool operator==(const TerminalInput&) const = default;
};

// Keystroke words of the keys that have no character of their own.
namespace keystroke {
constexpr uint16_t kEsc = 0x011B, kEnter = 0x1C0D, kTab = 0x0F09, kBackspace = 0x0E08;
constexpr uint16_t Extended(uint8_t scan_code) { return static_cast<uint16_t>(scan_code << 8); }
}  // namespace keystroke

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence: short enough that a
  // user never notices, long enough for a sequence split across reads.
  static constexpr int64_t kEscapeTimeoutMicros = 25'000;

  // Decodes what the bytes complete; an unfinished sequence or character is
  // held for the next call.
  std::vector<TerminalInput> Feed(std::string_view bytes, int64_t now_micros);
  // Gives up waiting once the timeout has passed since the last byte: a held
  // Esc becomes the Esc key (Esc O the Alt-O key), the rest is decoded as
  // ordinary keys, and a broken UTF-8 character is dropped.
  std::vector<TerminalInput> Resolve(int64_t now_micros);

  bool Pending() const { return !pending_.empty(); }
  // When Resolve will give up on the held bytes.
  int64_t Deadline() const { return last_byte_micros_ + kEscapeTimeoutMicros; }

 private:
  // Decodes one key or report from the front of pending_; returns the bytes
  // used, 0 when more are needed.
  std::size_t DecodeOne(std::string_view s, std::vector<TerminalInput>& out);
  std::size_t DecodeEscape(std::string_view s, std::vector<TerminalInput>& out);
  std::size_t DecodeCsi(std::string_view s, std::vector<TerminalInput>& out);
  std::size_t DecodeMouse(std::string_view s, std::vector<TerminalInput>& out);
  std::size_t DecodeX10Mouse(std::string_view s, std::vector<TerminalInput>& out);
  std::size_t DecodeUtf8(std::string_view s, std::vector<TerminalInput>& out);
  std::size_t SkipOverlongCsi(std::string_view s);
  void Drain(std::vector<TerminalInput>& out);

  std::string pending_;
  // Inside a CSI sequence longer than any key's: its remaining parameter
  // bytes and its final byte are swallowed as they come, so that the keys
  // never depend on how the reads split the sequence.
  bool skipping_csi_ = false;
  int64_t last_byte_micros_ = 0;
  int mouse_buttons_ = 0;
};

// The keystroke word of an ordinary character typed on the PC keyboard (the
// letter keys carry their scan code).
uint16_t CharacterKeystroke(uint8_t code);

}  // namespace talemo
