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
  // False where tones of a frequency are not heard (a terminal has only
  // its bell), so a signal that must be noticed rings the bell instead.
  virtual bool PlaysTones() const { return true; }
};

// Keeps every sound, for tests.
class RecordingSpeaker : public Speaker {
 public:
  void Sound(int frequency, int ticks) override { tones_.push_back({frequency, ticks}); }
  void Bell() override { tones_.push_back({0, 0}); }
  const std::vector<Tone>& Tones() const { return tones_; }
  int Bells() const {
    int bells = 0;
    for (const Tone& t : tones_) bells += t.frequency == 0 ? 1 : 0;
    return bells;
  }
  void Clear() { tones_.clear(); }
  // A test stands in for a terminal's speaker, which plays no tones.
  void SetPlaysTones(bool plays) { plays_tones_ = plays; }
  bool PlaysTones() const override { return plays_tones_; }

 private:
  std::vector<Tone> tones_;
  bool plays_tones_ = true;
};

}  // namespace talemo
