// FAKEDOS, the imitation DOS prompt: it shows a prompt, echoes what is
// typed and answers every line with one DOS-like error message until its
// exit word is entered. This header gives the program body and the parts
// that tests look at on their own: the command line's settings and the
// random generator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace talemo::fakedos {

// The exit word when the command line gives none: a setting of the
// program, four lower-case letters.
inline constexpr std::string_view kDefaultExitWord = "pelu";
inline constexpr std::string_view kDefaultPrompt = "C:\\>";
// The longest command tail, typed line and text that the program keeps.
inline constexpr std::size_t kLongestText = 80;

struct Settings {
  std::string prompt{kDefaultPrompt};  // upper-cased (a-z only)
  std::string exit_word{kDefaultExitWord};
  bool wandering = false;  // "/v": a symbol wanders over the screen
  bool operator==(const Settings&) const = default;
};

// The settings of a command tail (the arguments joined by single blanks).
Settings ReadCommandTail(std::string_view tail,
                         std::string_view default_exit_word = kDefaultExitWord);

// The run's random generator: a linear congruential generator over 32 bits
// that yields the low 15 bits of each new seed.
class DosRandom {
 public:
  explicit DosRandom(uint32_t seed) : seed_(seed) {}
  int Draw() {
    seed_ = seed_ * 1103515245u + 12345u;
    return static_cast<int>(seed_ & 0x7FFF);
  }
  int Draw(int modulo) { return Draw() % modulo; }
  uint32_t Seed() const { return seed_; }

 private:
  uint32_t seed_;
};

// The message that answers every line of a run, by its number 0..9.
std::string_view Message(int number);

// The program body; the exit status is 0 on the exit word.
int FakeDosMain(Platform& pc, const std::vector<std::string>& args);

}  // namespace talemo::fakedos
