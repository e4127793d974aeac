// Platform services shared by every implementation.
#include "platform/platform.h"

namespace talemo {

// Polls keys from the keyboard buffer after pumping input, runs a program body so that a thrown
// ProgramExit becomes its return status, and joins arguments into a command tail.
std::string Platform::PollKey() {
  Pump();
  auto word = keyboard_.Pop();
  if (!word) return {};
  return KeystrokeText(*word);
}

bool Platform::KeyWaiting() {
  PumpNoWait();
  return !keyboard_.Empty();
}

int RunProgram(Platform& pc, const std::function<int(Platform&)>& body) {
  try {
    return body(pc);
  } catch (const ProgramExit& end) {
    return end.status;
  }
}

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  // Index 0 conventionally holds the program name, so it is skipped.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail.push_back(' ');
    tail += argv[i];
  }
  return tail;
}

}  // namespace talemo
