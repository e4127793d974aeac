// End-to-end run of TAL_OVL in a real terminal (a detached tmux server of
// its own, 80 x 25): open a document, follow links three levels deep, Esc
// back to the list, export the document, quit. Exits 77 (skipped) when
// tmux is not installed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

std::string Pane() { return Tmux("capture-pane -p -t vdoc"); }

// Waits up to five seconds for `text` to appear on the screen.
bool WaitFor(const std::string& text) {
  for (int i = 0; i < 100; ++i) {
    if (Pane().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::cerr << "never saw \"" << text << "\" on:\n" << Pane();
  return false;
}

void Send(const std::string& keys) {
  Tmux("send-keys -t vdoc " + keys);
  // A lone Esc is told from an Alt prefix by a pause.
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

std::string Link(const std::string& text) { return "\xAE" + text + "\xAF"; }

// One entry of four lines and an anchor window per level.
void WriteDatabase() {
  using namespace talemo;
  const std::vector<std::string> lines = {
      "Guide", "Start here: " + Link("First"), "plain line", "last line",
      "First window " + Link("Second"), "Second window " + Link("Third"), "Third window"};
  const int width = 40;
  std::string text;
  for (const auto& l : lines) text += EncodeTextLine(l, width);
  Write("DOC", text);
  IndexRecord r;
  r.Title = "Guide";
  r.FirstLine = 1;
  r.LineCount = 4;
  const IndexBytes a = EncodeIndexRecord(r);
  IndexRecord r2 = r;
  r2.Title = "Second entry";
  r2.FirstLine = 5;
  r2.LineCount = 3;
  const IndexBytes b = EncodeIndexRecord(r2);
  const IndexBytes t = EncodeTrailerRecord(MakeTrailer(width, ""));
  Write("DOC.NDX", std::string(a.data(), a.size()) + std::string(b.data(), b.size()) +
                       std::string(t.data(), t.size()));
  std::string keys;
  for (const auto& [name, line] :
       std::vector<std::pair<std::string, int>>{{"FIRST", 5}, {"SECOND", 6}, {"THIRD", 7}}) {
    const KeyBytes k = EncodeKeyRecord({FormKeyText(name), line + 1, 1});
    keys.append(k.data(), k.size());
  }
  Write("DOC.KEY", keys);
  Write("TALEMO.TMP",
        "2,1,1,5,30719,30464\r\n"
        "48,23,78,112,29,19,23,79,23,94,30,47,26,28,27,112,28,31,174,175\r\n"
        "Info one\r\nInfo two\r\n\r\n");
  std::string messages;
  for (int i = 1; i <= 30; ++i) {
    std::string m = "message " + std::to_string(i);
    if (i == 19) m = "of";
    if (i == 23) m = "File name";
    if (i == 24) m = "Level";
    if (i == 25) m = "Link: ";
    messages += m + "\r\n";
  }
  Write("TAL_OVL.MSG", messages);
}

}  // namespace

int main() {
  if (Shell("command -v tmux >/dev/null 2>&1") != 0) {
    std::cout << "tmux is not installed\n";
    return 77;
  }
  char dir_template[] = "/tmp/viewer_e2e_XXXXXX";
  if (mkdtemp(dir_template) == nullptr || chdir(dir_template) != 0) return 1;
  const std::string dir = dir_template;
  g_socket = "vdoc_e2e_" + std::to_string(getpid());
  WriteDatabase();
  const std::string run = "cd " + dir + " && " + TAL_OVL_PATH +
                          " DOC/X//TITLE/; echo $? > status";
  Tmux("-f /dev/null new-session -d -s vdoc -x 80 -y 25 \"" + run + "\"");

  bool ok = WaitFor("TITLE") && WaitFor("Second entry");
  if (ok) {
    Send("Enter");
    ok = WaitFor("Start here");
  }
  const char* const levels[] = {"First window", "Second window", "Third window"};
  for (const char* window : levels) {
    if (!ok) break;
    Send("Enter");
    ok = WaitFor(window);
  }
  ok = ok && WaitFor("Level 3") && WaitFor("Link: THIRD");
  for (int i = 0; ok && i < 4; ++i) Send("Escape");
  ok = ok && WaitFor("Second entry") && Pane().find("Start here") == std::string::npos;
  if (ok) {
    Send("Enter");
    ok = WaitFor("Start here");
  }
  if (ok) {
    Send("M-f");
    ok = WaitFor("File name");
  }
  if (ok) {
    Send("OUT.TXT Enter");
    ok = WaitFor("Start here");
    for (int i = 0; i < 40 && Read("OUT.TXT").empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string expected = "Guide\r\nStart here: " + Link("First") +
                                 "\r\nplain line\r\nlast line\r\n";
    if (Read("OUT.TXT") != expected) {
      std::cerr << "export file holds:\n" << Read("OUT.TXT") << "\n";
      ok = false;
    }
  }
  if (ok) {
    Send("Escape");
    Send("Escape");
    ok = false;
    for (int i = 0; i < 100 && !ok; ++i) {
      ok = Read("status") == "0\n";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ok) std::cerr << "the viewer did not end with status 0: " << Read("status") << "\n";
  }
  Tmux("kill-server");
  (void)chdir("/");
  Shell("rm -rf '" + dir + "'");
  std::cout << (ok ? "passed\n" : "FAILED\n");
  return ok ? 0 : 1;
}
