// Choosing the PC of a real run: the terminal PC when standard input and
// output are a terminal that curses can drive, else the batch PC.
#include "platform/terminal/host_pc.h"

#include <unistd.h>

#include <string>

#include "platform/terminal/batch_pc.h"
#include "platform/terminal/terminal_pc.h"

namespace talemo {
namespace {

// A person's terminal that cannot show the screen: the program runs without
// one, and ends with a clear word when it comes to wait for a key, which
// could never arrive (instead of waiting for ever on a silent terminal).
class NoScreenPc : public BatchPc {
 public:
  explicit NoScreenPc(std::string program) : program_(std::move(program)) {}
  void Pump() override {
    Report(program_ + ": no key can be read without the screen; the program ends.");
    Exit(1);
  }

 private:
  std::string program_;
};

std::string ProgramName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "talemo";
  std::string name = argv[0];
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::unique_ptr<Platform> MakeHostPc(int argc, char** argv) {
  if (isatty(0) && isatty(1)) {
    auto pc = std::make_unique<TerminalPc>();
    if (pc->Start()) return pc;
    std::string program = ProgramName(argc, argv);
    std::string problem = pc->StartProblem();
    if (problem.empty()) problem = "the terminal cannot be used";
    auto fallback = std::make_unique<NoScreenPc>(program);
    fallback->Report(program + ": " + problem +
                     "; the 80 x 25 screen cannot be shown. Set TERM to the terminal's type, "
                     "for example TERM=xterm-256color.");
    return fallback;
  }
  return std::make_unique<BatchPc>();
}

}  // namespace talemo
