// The PC speaker: tones of a frequency for a number of clock ticks, and the
// bell (character 7 sent to the console).
#pragma once

#include <vector>

namespace talemo {

struct Tone {
  int frequency = 0;  // Hz; 0 for the bell
  int ticks = 0;
  bool operator==(const Tone&) const = default;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(int frequency, int ticks) = 0;
  virtual void Bell() = 0;
};

// Keeps every sound, for tests.
class RecordingSpeaker : public Speaker {
 public:
  void Sound(int frequency, int ticks) override { tones_.push_back({frequency, ticks}); }
  void Bell() override { tones_.push_back({0, 0}); }
  const std::vector<Tone>& Tones() const { return tones_; }
  void Clear() { tones_.clear(); }

 private:
  std::vector<Tone> tones_;
};

}  // namespace talemo
