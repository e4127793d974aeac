// TAL_PIC, the picture program that the viewer's picture links start as
// "TAL_PIC>NUL FILE": it draws on the controlling terminal itself, since its
// standard output is the null device, and waits for a key there.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace talemo {

// Exit statuses of TAL_PIC.
namespace picture_status {
constexpr int kShown = 0;
constexpr int kNoTerminal = 1;  // nothing to draw on: said on standard error
constexpr int kNoPicture = 2;   // the file is missing or not a plain file
constexpr int kNoViewer = 3;    // chafa is not installed, or it failed
constexpr int kUsage = 4;       // no file named
}  // namespace picture_status

struct PictureOptions {
  std::string terminal = "/dev/tty";  // the terminal to draw on and read the key from
  std::string search_path;            // where to look for chafa (the PATH value)
};

// Shows the picture named by `args` (joined by blanks, a DOS name in any
// letter case) and waits for a key; `--help` and `--version` print to `out`.
// Diagnostics that cannot go to the terminal go to `err`.
int TalPicMain(const std::vector<std::string>& args, const Environment& environment,
               const PictureOptions& options, std::ostream& out, std::ostream& err);

}  // namespace talemo
