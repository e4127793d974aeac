// The screen mode that the viewer's screen tests run in: the PC's 80 x 25
// by default, or SCREEN=FIT on an 80 x 25 host window when the environment
// variable TALEMO_TEST_SCREEN is FIT. CTest runs the list and document
// test programs both ways, so that every screen those tests check proves
// the fitted layout at 80 x 25 to be the PC's layout, cell for cell.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace talemo::testing_support {

inline bool FitScreenRun() {
  const char* mode = std::getenv("TALEMO_TEST_SCREEN");
  return mode != nullptr && std::string(mode) == "FIT";
}

// The start-up file's settings with the run's screen setting added.
inline std::vector<std::string> WithScreenSetting(std::vector<std::string> settings) {
  if (FitScreenRun()) settings.emplace_back("SCREEN=FIT");
  return settings;
}

}  // namespace talemo::testing_support
