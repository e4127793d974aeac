// A detached tmux server of a test's own with one 80 x 25 session, for the
// end-to-end runs of TAL_OVL in a real terminal: start a command, read the
// pane, wait for a text, send keys and mouse reports; plus the file helpers
// those runs share. Header-only; the scripts' twin is tests/common/tmux_lib.sh.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/common/temporary_directory.h"

// The one tmux settings file of both harnesses, given by tests/CMakeLists.txt.
#ifndef TALEMO_TMUX_CONF
#error "TALEMO_TMUX_CONF (the path of tests/common/tmux.conf) is not defined"
#endif

namespace talemo::testing_tmux {

using testing_support::TemporaryDirectory;

// The exit status that CTest reads as "skipped".
constexpr int kSkipped = 77;

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

inline bool TmuxInstalled() { return Shell("command -v tmux >/dev/null 2>&1") == 0; }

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

// One session `name` on a private server; the server is killed by Kill()
// and when the object goes.
class TmuxSession {
 public:
  explicit TmuxSession(const std::string& name)
      : name_(name), socket_(name + "_e2e_" + std::to_string(getpid())) {}
  ~TmuxSession() { Kill(); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs `command` (through sh) in a new session, 80 x 25 unless sized,
  // with the settings the scripts' harness uses too.
  void Start(const std::string& command, int columns = 80, int rows = 25) {
    Tmux("-f " TALEMO_TMUX_CONF " new-session -d -s " + name_ + " -x " + std::to_string(columns) +
         " -y " + std::to_string(rows) + " \"" + command + "\"");
  }
  // The window takes another size, as when the user resizes the terminal.
  void Resize(int columns, int rows) const {
    Tmux("resize-window -t " + name_ + " -x " + std::to_string(columns) + " -y " +
         std::to_string(rows));
  }
  void Kill() { Tmux("kill-server"); }

  std::string Tmux(const std::string& args) const {
    const std::string command = "tmux -L " + socket_ + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
      pclose(p);
    }
    return out;
  }

  std::string Pane() const { return Tmux("capture-pane -p -t " + name_); }
  bool Shows(const std::string& text) const { return Pane().find(text) != std::string::npos; }

  // Waits up to five seconds for `text` to appear on the screen.
  bool WaitFor(const std::string& text) const {
    for (int i = 0; i < 100; ++i) {
      if (Shows(text)) return true;
      Pause(50);
    }
    std::cerr << "never saw \"" << text << "\" on:\n" << Pane();
    return false;
  }

  // tmux key names, then a pause: a lone Esc is told from an Alt prefix by
  // the time that follows it.
  void Send(const std::string& keys) const {
    Tmux("send-keys -t " + name_ + " " + keys);
    Pause(150);
  }

  // Send(keys), then WaitFor(text).
  bool SendThenWait(const std::string& keys, const std::string& text) const {
    Send(keys);
    return WaitFor(text);
  }

  // A mouse button `button` (0 left, 2 right) pressed and, a moment later,
  // released at (row, column), as the terminal reports it in SGR mode: the
  // viewer's MouseClick sees a button only while it is down.
  void Click(int row, int column, int button = 0) const {
    const std::string at =
        std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row);
    Tmux("send-keys -t " + name_ + " -l '\x1b[<" + at + "M'");
    Pause(200);
    Tmux("send-keys -t " + name_ + " -l '\x1b[<" + at + "m'");
    Pause(150);
  }

 private:
  std::string name_;
  std::string socket_;
};

// TALEMO.TMP for the end-to-end runs: auto-scroll 2 s, borders, idle 5
// minutes, mouse masks, the colours, links between codes 174 and 175.
inline constexpr const char* kStartupFile =
    "2,1,1,5,30719,30464\r\n"
    "48,23,78,112,29,19,23,79,23,94,30,47,26,28,27,112,28,31,174,175\r\n"
    "Info one\r\nInfo two\r\n\r\n";

// Waits up to five seconds for the file `name` to hold `expected`.
inline bool WaitForFile(const std::string& name, const std::string& expected) {
  for (int i = 0; i < 100; ++i) {
    if (ReadFile(name) == expected) return true;
    Pause(50);
  }
  return false;
}

}  // namespace talemo::testing_tmux
