// The PC of a real run: the terminal PC when standard input and output are
// a terminal, else the batch PC (no screen to show; progress goes to
// standard error). Only programs' main functions make one.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace talemo {

std::unique_ptr<Platform> MakeHostPc(int argc, char** argv);

}  // namespace talemo
