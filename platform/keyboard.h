// The BIOS keyboard buffer of the stand-in PC: a ring of 16 keystroke words
// (character code low, scan code high) that holds at most 15 keystrokes, and
// the keyboard flag byte. Keystroke texts are the programs' form of a key:
// one byte for an ordinary key, 0 and the scan code for an extended one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talemo {

// Scan codes of the extended keys that the programs handle.
namespace scan {
constexpr uint8_t kShiftTab = 15, kAltP = 25, kAltA = 30, kAltF = 33, kAltH = 35, kAltJ = 36,
                  kAltM = 50, kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                  kF8 = 66, kF9 = 67, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75,
                  kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

// Character codes of the ordinary keys that the programs handle.
namespace key {
constexpr char kBackspace = 8, kEnter = 13, kEsc = 27;
}  // namespace key

// The PC's scan code of a letter key (A..Z, either case); 0 for others.
uint8_t LetterScanCode(char letter);

// Keystroke text of an extended key.
std::string ExtendedKey(uint8_t scan_code);

class KeyboardBuffer {
 public:
  static constexpr int kSlots = 16;
  static constexpr int kCapacity = kSlots - 1;
  static constexpr uint8_t kInsertFlag = 0x80;

  // The keyboard interrupt's side: false when the buffer is full (the PC
  // beeps and drops the key).
  bool Push(uint16_t word);
  // The keyboard BIOS's side.
  std::optional<uint16_t> Pop();
  std::optional<uint16_t> Peek() const;
  bool Empty() const { return head_ == tail_; }
  int Count() const { return (tail_ - head_ + kSlots) % kSlots; }
  void Clear() { head_ = tail_ = 0; }

  // Replaces the content with the keystrokes of a keystroke text; an empty
  // text leaves it as it was. Keystrokes beyond the 15th are dropped and a
  // lone 0 at the end is ignored, so the ring never overruns.
  void Stuff(std::string_view keystrokes);

  // Keyboard flag byte (0040:0017). Bit 7 is the Insert state.
  uint8_t Flags() const { return flags_; }
  void SetFlags(uint8_t flags) { flags_ = flags; }
  bool InsertActive() const { return (flags_ & kInsertFlag) != 0; }
  // The keyboard interrupt toggles Insert when Ins is pressed.
  void ToggleInsert() { flags_ ^= kInsertFlag; }

 private:
  std::array<uint16_t, kSlots> ring_{};
  int head_ = 0;
  int tail_ = 0;
  uint8_t flags_ = 0;
};

// Keystroke text of a buffer word: the character, or 0 and the scan code
// when the character code is 0.
std::string KeystrokeText(uint16_t word);

}  // namespace talemo
