// A detached tmux server of a test's own with one 80 x 25 session, for the
// end-to-end runs of TAL_OVL in a real terminal: start a command, read the
// pane, wait for a text, send keys and mouse reports; plus the file helpers
// those runs share. Header-only; the scripts' twin is tests/common/tmux_lib.sh.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/program_run.h"
#include "tests/common/temporary_directory.h"

// The one tmux settings file of both harnesses, given by tests/CMakeLists.txt.
#ifndef TALEMO_TMUX_CONF
#error "TALEMO_TMUX_CONF (the path of tests/common/tmux.conf) is not defined"
#endif

namespace talemo::testing_tmux {

using testing_support::TemporaryDirectory;

// The exit status that CTest reads as "skipped".
constexpr int kSkipped = 77;

inline bool TmuxInstalled() { return testing_support::ProgramInstalled("tmux"); }

inline void Pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// A TAL_OVL.MSG of 30 lines, "message N" but for the texts a run looks for.
inline void WriteMessageFile(const std::map<int, std::string>& texts) {
  std::string messages;
  for (int i = 1; i <= 30; ++i) {
    const auto it = texts.find(i);
    messages += (it != texts.end() ? it->second : "message " + std::to_string(i)) + "\r\n";
  }
  WriteFile("TAL_OVL.MSG", messages);
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One session `name` on a private server of its own (a new socket for
// every session, so that one never meets the last one's server on its way
// out); the server is killed by Kill() and when the object goes.
//
// Every wait is on a condition, checked every 20 ms up to a deadline that
// only a failing run reaches. A screen is written out in pieces, so what a
// test checks of a whole screen it waits for as a whole (WaitUntil), and
// what must go it waits to see gone (WaitForGone).
class TmuxSession {
 public:
  explicit TmuxSession(const std::string& name)
      : name_(name),
        socket_(name + "_e2e_" + std::to_string(getpid()) + "_" + std::to_string(NextNumber())) {}
  ~TmuxSession() { Kill(); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs `command` (a shell command line, as tmux runs it) in a new
  // session, 80 x 25 unless sized, with the settings the scripts' harness
  // uses too.
  void Start(const std::string& command, int columns = 80, int rows = 25) {
    Tmux({"-f", TALEMO_TMUX_CONF, "new-session", "-d", "-s", name_, "-x", std::to_string(columns),
          "-y", std::to_string(rows), command});
  }
  // The window takes another size, as when the user resizes the terminal.
  void Resize(int columns, int rows) const {
    Tmux({"resize-window", "-t", name_, "-x", std::to_string(columns), "-y", std::to_string(rows)});
  }
  void Kill() { Tmux({"kill-server"}); }

  // A tmux command on this server; what it printed.
  std::string Tmux(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"-L", socket_};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::RunProgram({.program = "tmux", .args = all, .deadline = kDeadline})
        .output;
  }

  std::string Pane() const { return Tmux({"capture-pane", "-p", "-t", name_}); }
  bool Shows(const std::string& text) const { return Pane().find(text) != std::string::npos; }

  // Until `holds` is true of the pane's text; says `what` was never seen.
  template <typename Holds>
  bool WaitUntil(const std::string& what, Holds holds) const {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
      const std::string pane = Pane();
      if (holds(pane)) {
        escape_sent_ = false;
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        std::cerr << "never saw " << what << " on:\n" << pane;
        return false;
      }
      Pause(20);
    }
  }
  bool WaitFor(const std::string& text) const {
    return WaitUntil("\"" + text + "\"",
                     [&](const std::string& pane) { return pane.find(text) != std::string::npos; });
  }
  bool WaitForGone(const std::string& text) const {
    return WaitUntil("\"" + text + "\" gone",
                     [&](const std::string& pane) { return pane.find(text) == std::string::npos; });
  }

  // tmux key names (or texts without a blank) between blanks, sent at
  // once. A lone Esc is told from an Alt prefix by
  // the time before the next byte, so a key after it waits for what the
  // Esc shows (any wait above), unless it is an Esc again, which the
  // decoder never joins to the one before; a run that forgets ends here.
  void Send(const std::string& keys) const {
    if (escape_sent_ && keys.rfind("Escape", 0) != 0) {
      std::cerr << "\"" << keys << "\" sent after a lone Esc without a wait for what it shows\n";
      Tmux({"kill-server"});
      std::exit(1);
    }
    std::vector<std::string> args{"send-keys", "-t", name_};
    std::istringstream words(keys);
    for (std::string key; words >> key;) args.push_back(key);
    Tmux(args);
    escape_sent_ = keys.size() >= 6 && keys.compare(keys.size() - 6, 6, "Escape") == 0;
  }

  // Send(keys), then WaitFor(text).
  bool SendThenWait(const std::string& keys, const std::string& text) const {
    Send(keys);
    return WaitFor(text);
  }

  // A mouse button `button` (0 left, 2 right) pressed and released at
  // (row, column), as the terminal reports it in SGR mode. Both reports go
  // at once: the mouse driver keeps a press until the program next reads
  // the buttons, so a click is never lost between two reads.
  void Click(int row, int column, int button = 0) const {
    const std::string at =
        std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row);
    Tmux({"send-keys", "-t", name_, "-l", "\x1b[<" + at + "M\x1b[<" + at + "m"});
  }

  static constexpr std::chrono::seconds kDeadline{10};

 private:
  static int NextNumber() {
    static int number = 0;
    return ++number;
  }

  std::string name_;
  std::string socket_;
  mutable bool escape_sent_ = false;
};

// TALEMO.TMP for the end-to-end runs: auto-scroll 2 s, borders, idle 5
// minutes, mouse masks, the colours, links between codes 174 and 175.
inline constexpr const char* kStartupFile =
    "2,1,1,5,30719,30464\r\n"
    "48,23,78,112,29,19,23,79,23,94,30,47,26,28,27,112,28,31,174,175\r\n"
    "Info one\r\nInfo two\r\n\r\n";

// Until `holds()` is true, as long as a pane wait at most.
template <typename Holds>
bool WaitUntilTrue(Holds holds) {
  const auto deadline = std::chrono::steady_clock::now() + TmuxSession::kDeadline;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pause(20);
  }
  return true;
}

// Until the file `name` holds `expected`.
inline bool WaitForFile(const std::string& name, const std::string& expected) {
  return WaitUntilTrue([&] { return ReadFile(name) == expected; });
}

}  // namespace talemo::testing_tmux
