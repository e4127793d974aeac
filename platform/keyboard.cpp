// BIOS keyboard buffer and keystroke texts.
#include "platform/keyboard.h"

namespace talemo {

// Keeps keystroke words in a ring and converts between them and keystroke texts. Push advances the
// tail and Pop the head, while Stuff clears the ring and refills it through Push, and
// KeystrokeText turns a word back into text.
uint8_t LetterScanCode(char letter) {
  static constexpr uint8_t kScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') return kScan[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kScan[letter - 'A'];
  return 0;
}

std::string ExtendedKey(uint8_t scan_code) {
  // The brace list keeps the leading zero, where a C string would end at it.
  return std::string{'\0', static_cast<char>(scan_code)};
}

bool KeyboardBuffer::Push(uint16_t word) {
  int next = (tail_ + 1) % kSlots;
  // One slot stays free so that equal indexes mean empty: with head 0 and tail 15, the push is
  // refused.
  if (next == head_) return false;
  ring_[static_cast<std::size_t>(tail_)] = word;
  tail_ = next;
  return true;
}

std::optional<uint16_t> KeyboardBuffer::Pop() {
  if (Empty()) return std::nullopt;
  uint16_t word = ring_[static_cast<std::size_t>(head_)];
  head_ = (head_ + 1) % kSlots;
  return word;
}

std::optional<uint16_t> KeyboardBuffer::Peek() const {
  if (Empty()) return std::nullopt;
  return ring_[static_cast<std::size_t>(head_)];
}

void KeyboardBuffer::Stuff(std::string_view keystrokes) {
  if (keystrokes.empty()) return;
  Clear();
  for (std::size_t i = 0; i < keystrokes.size() && Count() < kCapacity; ++i) {
    uint8_t c = static_cast<uint8_t>(keystrokes[i]);
    // The bytes 65, 0, 59 become the words 0x0041 and 0x3B00.
    if (c != 0) {
      Push(c);
    } else if (i + 1 < keystrokes.size()) {
      Push(static_cast<uint16_t>(static_cast<uint8_t>(keystrokes[++i]) << 8));
    }
  }
}

std::string KeystrokeText(uint16_t word) {
  uint8_t ch = static_cast<uint8_t>(word & 0xFF);
  if (ch == 0) return ExtendedKey(static_cast<uint8_t>(word >> 8));
  return std::string(1, static_cast<char>(ch));
}

}  // namespace talemo
