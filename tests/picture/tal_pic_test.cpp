// TAL_PIC's runs: without a terminal, and on a pseudo-terminal that stands
// in for the user's (the test types the key and reads what was drawn).
#include "picture/tal_pic.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "picture/chafa_run.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;

// A pseudo-terminal of 80 x 25 whose output a thread collects.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_name_ = ::ptsname(master_);
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ::ioctl(master_, TIOCSWINSZ, &ws);
    // Held open so that the terminal keeps its settings between opens.
    slave_ = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    reader_ = std::thread([this] {
      char buffer[4096];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  ~PseudoTerminal() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return slave_ >= 0; }
  const std::string& name() const { return slave_name_; }
  // A line typed ahead: the canonical line discipline holds it until the
  // program switches to raw mode, which makes it readable at once.
  void Type(std::string_view keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Until the program is waiting for a key: it has put the terminal into
  // raw mode (the settings are the terminal's, whichever side reads them).
  bool WaitForRawMode() {
    return WaitUntil([&] {
      termios t{};
      return ::tcgetattr(slave_, &t) == 0 && (t.c_lflag & ICANON) == 0;
    });
  }
  // Everything the program wrote. The bytes reach this side in the kernel's
  // own time, so a mark written after them tells when the last has come.
  std::string Output() {
    static constexpr std::string_view kMark = "<end of the test's output>";
    if (::write(slave_, kMark.data(), kMark.size()) != static_cast<ssize_t>(kMark.size()))
      return "(the end mark could not be written)";
    std::string shown;
    const bool marked = WaitUntil([&] {
      std::lock_guard<std::mutex> lock(mutex_);
      const std::size_t at = output_.find(kMark);
      if (at == std::string::npos) return false;
      shown = output_.substr(0, at);
      output_.erase(0, at + kMark.size());
      return true;
    });
    return marked ? shown : "(the output never ended)";
  }
  std::string Settings() {
    termios t{};
    ::tcgetattr(slave_, &t);
    return std::string(reinterpret_cast<const char*>(&t), sizeof t);
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string slave_name_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;

  // Polls `ready` until it holds or ten seconds have passed.
  template <typename Ready>
  static bool WaitUntil(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

struct RunResult {
  int status;
  std::string out, err;
};

// Catches only what goes to the two streams; what is drawn on options.terminal has to be read
// through PseudoTerminal::Output.
RunResult RunPic(const std::vector<std::string>& args, const PictureOptions& options,
                 const Environment& env) {
  std::ostringstream out, err;
  int status = TalPicMain(args, env, options, out, err);
  return {status, out.str(), err.str()};
}

// A run on `tty` whose key is pressed, as a user presses it, once the
// program waits for one (so nothing typed is echoed).
RunResult RunPicPressingAKey(PseudoTerminal& tty, const std::vector<std::string>& args,
                             const PictureOptions& options, const Environment& env) {
  auto run = std::async(std::launch::async, [&] { return RunPic(args, options, env); });
  const bool waited = tty.WaitForRawMode();
  tty.Type("x");
  RunResult r = run.get();
  EXPECT_TRUE(waited) << "TAL_PIC never waited for a key";
  return r;
}

TEST(TalPic, WithoutATerminalEndsWithStatusOneAndAMessage) {
  ScratchDirectory dir;
  // The picture exists, so the status can only come from the terminal.
  ScratchDirectory::Write("LOGO.GIF", "GIF89a");
  FixedEnvironment env;
  for (const std::string terminal : {"/nonexistent/tty", "LOGO.GIF"}) {
    PictureOptions options;
    options.terminal = terminal;  // missing, and a plain file that is no terminal
    RunResult r = RunPic({"LOGO.GIF"}, options, env);
    EXPECT_EQ(r.status, picture_status::kNoTerminal) << terminal;
    EXPECT_NE(r.err.find("no terminal"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("LOGO.GIF"), std::string::npos) << r.err;
  }
}

TEST(TalPic, HelpVersionAndUsage) {
  FixedEnvironment env;
  PictureOptions options;
  // This terminal cannot be opened, so the statuses below show that help, version and the usage
  // error do not depend on one.
  options.terminal = "/nonexistent/tty";
  RunResult help = RunPic({"--help"}, options, env);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: TAL_PIC FILE"), std::string::npos);
  RunResult version = RunPic({"--version"}, options, env);
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(version.out.rfind("TAL_PIC (Talemo) ", 0), 0u) << version.out;
  RunResult none = RunPic({}, options, env);
  EXPECT_EQ(none.status, picture_status::kUsage);
  EXPECT_NE(none.err.find("Usage"), std::string::npos);
}

TEST(TalPic, MissingFileIsSaidOnTheTerminalAndWaitsForAKey) {
  PseudoTerminal tty;
  ASSERT_TRUE(tty.ok());
  ScratchDirectory dir;
  FixedEnvironment env;
  PictureOptions options;
  options.terminal = tty.name();
  const std::string before = tty.Settings();
  // RunPic blocks this thread until the program ends, so the key must be waiting before it starts.
  tty.Type("x\n");
  RunResult r = RunPic({"PICS\\NONE.GIF"}, options, env);
  EXPECT_EQ(r.status, picture_status::kNoPicture);
  EXPECT_NE(tty.Output().find("PICS\\NONE.GIF: no such picture file - press a key"),
            std::string::npos)
      << tty.Output();
  EXPECT_EQ(tty.Settings(), before) << "the terminal's settings were not restored";
}

TEST(TalPic, WithoutChafaSaysHowToInstallIt) {
  PseudoTerminal tty;
  ASSERT_TRUE(tty.ok());
  ScratchDirectory dir;
  ScratchDirectory::Write("logo.gif", "GIF89a");
  std::filesystem::create_directory("empty");
  FixedEnvironment env;
  PictureOptions options;
  options.terminal = tty.name();
  options.search_path = dir.path() + "/empty";
  RunResult r = RunPicPressingAKey(tty, {"LOGO.GIF"}, options, env);
  EXPECT_EQ(r.status, picture_status::kNoViewer);
  const std::string shown = tty.Output();
  EXPECT_NE(shown.find("apt-get install chafa"), std::string::npos) << shown;
  // One line of advice, and nothing else.
  EXPECT_EQ(shown.rfind("TAL_PIC:", 0), 0u) << shown;
  EXPECT_EQ(shown.find('\n'), shown.size() - 1) << shown;
}

TEST(TalPic, ShowsThePictureWithChafaOnTheTerminal) {
  const char* path = std::getenv("PATH");
  const std::string chafa = FindOnPath("chafa", path ? path : "");
  if (chafa.empty()) GTEST_SKIP() << "chafa is not installed";
  PseudoTerminal tty;
  ASSERT_TRUE(tty.ok());
  ScratchDirectory dir;
  std::filesystem::copy_file(TALEMO_LOGO, "logo.gif");
  FixedEnvironment env;
  PictureOptions options;
  options.terminal = tty.name();
  // Not null here: without PATH the search above had an empty path, found nothing and skipped the
  // test.
  options.search_path = path;
  const std::string before = tty.Settings();
  tty.Type("x\n");
  RunResult r = RunPic({"LOGO.GIF"}, options, env);
  EXPECT_EQ(r.status, picture_status::kShown) << r.err;
  const std::string shown = tty.Output();
  // chafa draws with colour escapes; the picture is more than a message.
  EXPECT_NE(shown.find("\x1b["), std::string::npos);
  // The echo and a one-line notice together stay far below 500 bytes.
  EXPECT_GT(shown.size(), 500u);
  EXPECT_EQ(shown.find("press a key"), std::string::npos) << "a notice instead of the picture";
  EXPECT_EQ(tty.Settings(), before);
}

}  // namespace
}  // namespace talemo
