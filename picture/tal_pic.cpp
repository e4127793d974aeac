// TAL_PIC's run: find the picture, draw it with chafa on the terminal (or
// say why not), wait for a key.
#include "picture/tal_pic.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "picture/chafa_run.h"
#include "picture/picture_file.h"
#include "picture/terminal_io.h"

#ifndef TALEMO_VERSION
#define TALEMO_VERSION "unknown"
#endif

namespace talemo {

namespace {

constexpr std::string_view kUsageText =
    "Usage: TAL_PIC FILE\n"
    "Shows the picture FILE on the terminal (with chafa) and waits for a key.\n"
    "The name is found whatever its letter case; X: stands for $TALEMO_DRIVE_X.\n"
    "Draws on /dev/tty, so it works with its standard output sent to NUL.\n";

// Closes the terminal on every way out.
class TerminalFile {
 public:
  explicit TerminalFile(int fd) : fd_(fd) {}
  ~TerminalFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TerminalFile(const TerminalFile&) = delete;
  TerminalFile& operator=(const TerminalFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// One line of notice on the terminal, then the key that dismisses it.
void NoticeAndWait(int fd, std::string_view text) {
  std::string line(text);
  line += " - press a key\r\n";
  if (WriteAll(fd, line)) WaitForKey(fd);
}

}  // namespace

int TalPicMain(const std::vector<std::string>& args, const Environment& environment,
               const PictureOptions& options, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && args[0] == "--help") {
    out << kUsageText;
    return picture_status::kShown;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "TAL_PIC (Talemo) " << TALEMO_VERSION << "\n";
    return picture_status::kShown;
  }
  std::string name;
  for (const std::string& a : args) {
    if (!name.empty()) name += ' ';
    name += a;
  }
  if (name.empty()) {
    err << kUsageText;
    return picture_status::kUsage;
  }

  TerminalFile terminal(::open(options.terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (terminal.fd() < 0 || !::isatty(terminal.fd())) {
    const int e = terminal.fd() < 0 ? errno : ENOTTY;
    err << "TAL_PIC: no terminal to show " << PrintableName(name) << " on (" << options.terminal
        << ": " << std::strerror(e) << ")\n";
    return picture_status::kNoTerminal;
  }
  const int fd = terminal.fd();

  std::string picture;
  if (!FindPicture(name, environment, &picture)) {
    NoticeAndWait(fd, "TAL_PIC: " + PrintableName(name) + ": no such picture file");
    return picture_status::kNoPicture;
  }
  const std::string chafa = FindOnPath("chafa", options.search_path);
  if (chafa.empty()) {
    NoticeAndWait(fd, kInstallHint);
    return picture_status::kNoViewer;
  }
  if (RunChafa(chafa, ChafaArguments(picture, SizeOf(fd)), fd) != 0) {
    NoticeAndWait(fd, "TAL_PIC: chafa could not show " + PrintableName(name));
    return picture_status::kNoViewer;
  }
  WaitForKey(fd);
  return picture_status::kShown;
}

}  // namespace talemo
