// End-to-end run of TAL_OVL in a real terminal (a detached tmux server of
// its own, 80 x 25): move in the list, search the titles and all text, open
// the help, quit with Esc; a second run quits with a right click. Exits 77
// (skipped) when tmux is not installed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "database/records.h"

namespace {

std::string g_socket;

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Tmux(const std::string& args) {
  const std::string command = "tmux -L " + g_socket + " " + args + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::string Pane() { return Tmux("capture-pane -p -t vlist"); }

bool WaitFor(const std::string& text) {
  for (int i = 0; i < 100; ++i) {
    if (Pane().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::cerr << "never saw \"" << text << "\" on:\n" << Pane();
  return false;
}

void Send(const std::string& keys) {
  Tmux("send-keys -t vlist " + keys);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::string Read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// 30 entries of two lines; entry 27's second line holds "lighthouse".
void WriteDatabase() {
  using namespace talemo;
  std::string text, index;
  for (int e = 1; e <= 30; ++e) {
    char title[32];
    std::snprintf(title, sizeof title, "Topic %02d", e);
    IndexRecord r;
    r.Title = title;
    r.FirstLine = 2 * e - 1;
    r.LineCount = 2;
    const IndexBytes b = EncodeIndexRecord(r);
    index.append(b.data(), b.size());
    text += EncodeTextLine(title, 40);
    text += EncodeTextLine(e == 27 ? "the old Lighthouse" : "plain text", 40);
  }
  const IndexBytes t = EncodeTrailerRecord(MakeTrailer(40, ""));
  index.append(t.data(), t.size());
  Write("DB.NDX", index);
  Write("DB", text);
  Write("TALEMO.TMP",
        "2,1,1,5,30719,30464\r\n"
        "48,23,78,112,29,19,23,79,23,94,30,47,26,28,27,112,28,31,174,175\r\n"
        "Info one\r\nInfo two\r\n\r\n");
  std::string messages;
  for (int i = 1; i <= 30; ++i) {
    std::string m = "message " + std::to_string(i);
    if (i == 1) m = "Help of the list";
    if (i == 16) m = "Press a key";
    if (i == 18) m = " Enter  Home  End  PgUp  PgDn  F1 F2 F9  F10  Alt-H Help  Esc Quit";
    if (i == 19) m = "of";
    if (i == 20) m = "lines";
    if (i == 21) m = "Search for";
    messages += m + "\r\n";
  }
  Write("TAL_OVL.MSG", messages);
}

bool Start(const std::string& dir, const std::string& session_command) {
  Tmux("-f /dev/null new-session -d -s vlist -x 80 -y 25 \"cd " + dir + " && " + session_command +
       "\"");
  return WaitFor("GUIDE") && WaitFor("Topic 01");
}

bool EndedWithZero() {
  for (int i = 0; i < 100; ++i) {
    if (Read("status") == "0\n") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::cerr << "the viewer did not end with status 0: \"" << Read("status") << "\" on:\n" << Pane();
  return false;
}

}  // namespace

int main() {
  if (Shell("command -v tmux >/dev/null 2>&1") != 0) {
    std::cout << "tmux is not installed\n";
    return 77;
  }
  char dir_template[] = "/tmp/viewer_list_e2e_XXXXXX";
  if (mkdtemp(dir_template) == nullptr || chdir(dir_template) != 0) return 1;
  const std::string dir = dir_template;
  g_socket = "vlist_e2e_" + std::to_string(getpid());
  WriteDatabase();
  const std::string run = std::string(TAL_OVL_PATH) + " db/x//guide/db; echo $? > status";

  bool ok = Start(dir, run) && WaitFor("[   1 of 30");
  if (ok) {
    Send("Down Down");
    ok = WaitFor("[   3 of 30");
  }
  if (ok) {
    Send("F1");
    ok = WaitFor("Search for");
  }
  if (ok) {
    Send("'topic 2' Enter");
    ok = WaitFor("[  20 of 30") && WaitFor("Topic 20");
  }
  if (ok) {
    Send("F9");
    ok = WaitFor("Search for");
  }
  if (ok) {
    Send("lighthouse Enter");
    ok = WaitFor("[  27 of 30");
  }
  if (ok) {
    Send("M-h");
    ok = WaitFor("Help of the list") && WaitFor("Press a key");
  }
  if (ok) {
    Send("x");
    ok = WaitFor("Topic 27") && Pane().find("Help of the list") == std::string::npos;
  }
  if (ok) {
    Send("Escape");
    ok = EndedWithZero();
  }
  Tmux("kill-server");

  // A right click anywhere ends the program like Esc.
  if (ok) {
    std::remove("status");
    ok = Start(dir, run);
    if (ok) {
      // The terminal's reports of a right button pressed and released at
      // column 10, row 5 (SGR mouse mode), a moment apart: the viewer's
      // MouseClick sees a button only while it is down.
      Tmux("send-keys -t vlist -l '\x1b[<2;10;5M'");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      Tmux("send-keys -t vlist -l '\x1b[<2;10;5m'");
      ok = EndedWithZero();
    }
    Tmux("kill-server");
  }
  (void)chdir("/");
  Shell("rm -rf '" + dir + "'");
  std::cout << (ok ? "passed\n" : "FAILED\n");
  return ok ? 0 : 1;
}
