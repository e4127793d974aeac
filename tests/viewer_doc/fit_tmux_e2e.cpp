// End-to-end runs of TAL_OVL in a real terminal (a detached tmux server of
// its own): with SCREEN=FIT at 132 x 43, a nested window open while the
// window is resized to 200 x 50 and back to 80 x 25, and with the help
// screen over it; and how the terminal
// is left, after Esc and after SIGTERM: every byte the viewer wrote after
// leaving its screen, the shell's lines and cursor, the modes. Exits 77
// (skipped) when tmux is not installed.
#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tests/common/test_database.h"
#include "tests/common/tmux_session.h"

namespace {

using namespace talemo::testing_tmux;

std::string Link(const std::string& text) { return "\xAE" + text + "\xAF"; }

// Entry "Guide" of 60 lines with a link on line 3 to a window of 50 lines
// in entry "Second".
void WriteDatabase(bool fit) {
  std::vector<std::string> guide = {"Guide", "guide line 2", "See " + Link("Window")};
  for (int n = 4; n <= 60; ++n) guide.push_back("guide line " + std::to_string(n));
  std::vector<std::string> second = {"Second"};
  for (int n = 2; n <= 60; ++n) second.push_back("window line " + std::to_string(n));
  talemo::testing_support::TestDatabase db;
  db.Add("Guide", guide).Add("Second", second).Width(60);
  // The window starts after the anchor line, "window line 2".
  db.Key("WINDOW", db.TextLine(2, 2), 50);
  WriteFile("DOC", db.TextFile());
  WriteFile("DOC.NDX", db.IndexFile());
  WriteFile("DOC.KEY", db.KeyFile());
  WriteFile("TALEMO.TMP", std::string(kStartupFile) + (fit ? "SCREEN=FIT\r\n" : ""));
  WriteMessageFile({{19, "of"}, {24, "Level"}, {25, "Link: "}});
}

bool Check(bool ok, const std::string& what) {
  if (!ok) std::cerr << "failed: " << what << "\n";
  return ok;
}

// The row (0-based) of the pane that holds `text`, -1 for none.
int RowOf(const std::string& pane, const std::string& text) {
  int row = 0;
  std::size_t start = 0;
  while (start < pane.size()) {
    const std::size_t end = pane.find('\n', start);
    const std::string line = pane.substr(start, end == std::string::npos ? end : end - start);
    if (line.find(text) != std::string::npos) return row;
    if (end == std::string::npos) break;
    start = end + 1;
    ++row;
  }
  return -1;
}

bool ResizeWithANestedWindow(const std::string& dir) {
  WriteDatabase(true);
  TmuxSession tmux("vfit");
  tmux.Start("cd " + dir + " && " + TAL_OVL_PATH + " DOC/X//TITLE/; echo $? > status", 132, 43);
  bool ok = tmux.WaitFor("TITLE") && tmux.SendThenWait("Enter", "See") &&
            tmux.SendThenWait("Down", "guide line 39") && tmux.SendThenWait("Enter", "Level 1") &&
            tmux.SendThenWait("Down", "window line 40");
  // 38 page rows at 43 lines: the window from line 4 after one Down. Each
  // frame is waited for whole, as it is written out in pieces.
  ok = ok && tmux.WaitUntil("the window's top line at 132x43", [](const std::string& pane) {
    return RowOf(pane, "window line 3 ") == 1;
  });
  tmux.Resize(200, 50);
  ok = ok && tmux.WaitUntil("the window at 200x50, its caption on the new frame's bottom row",
                            [](const std::string& pane) {
                              return RowOf(pane, "window line 47") >= 0 &&
                                     RowOf(pane, "window line 3 ") == 1 &&
                                     RowOf(pane, "Level 1") == 46;
                            });
  tmux.Resize(80, 25);
  ok = ok &&
       tmux.WaitUntil("the window at 80x25, its caption on row 21", [](const std::string& pane) {
         return RowOf(pane, "window line 22") >= 0 && RowOf(pane, "window line 23") < 0 &&
                RowOf(pane, "Level 1") == 21;
       });
  // Help over the nested window while the size changes: the window under
  // it at once at 132x43, the help still over it; back to 80x25 after.
  ok = ok && tmux.SendThenWait("M-h", "message 16");
  tmux.Resize(132, 43);
  ok = ok && tmux.WaitUntil("the window at 132x43 under the help", [](const std::string& pane) {
    return RowOf(pane, "Level 1") == 39 && RowOf(pane, "message 16") == 32 &&
           RowOf(pane, "window line 3 ") == 1;
  });
  tmux.Send("Escape");
  ok = ok && tmux.WaitForGone("message 16");
  tmux.Resize(80, 25);
  ok = ok && tmux.WaitUntil("the window at 80x25 again", [](const std::string& pane) {
    return RowOf(pane, "Level 1") == 21 && RowOf(pane, "window line 23") < 0;
  });
  // Esc: the document below at the new size, from line 2 as it was left.
  tmux.Send("Escape");
  ok = ok && tmux.WaitUntil("the document from line 2 at 80x25", [](const std::string& pane) {
    return RowOf(pane, "guide line 21") >= 0 && RowOf(pane, "Level 1") < 0 &&
           RowOf(pane, "guide line 2 ") == 1 && pane.find("21 of    60") != std::string::npos;
  });
  tmux.Resize(132, 43);
  ok = ok && tmux.WaitFor("guide line 39") && tmux.SendThenWait("Escape", "Second");
  tmux.Send("Escape");
  ok = ok && Check(WaitForFile("status", "0\n"), "the exit status");
  if (!ok) std::cerr << "pane:\n" << tmux.Pane();
  return ok;
}

// The bytes the pane received after the viewer left its screen (the last
// "leave the alternate screen"), from the capture file.
std::string AfterTheScreen(const std::string& bytes) {
  const std::size_t left = bytes.rfind("\x1b[?1049l");
  return left == std::string::npos ? bytes : bytes.substr(left + 8);
}

// What of `bytes` is not an escape sequence (CSI with its parameters, a
// character set choice, or a two-byte one).
std::string OutsideEscapes(const std::string& bytes) {
  std::string rest;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      rest.push_back(bytes[i]);
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && (bytes[i] == ';' || bytes[i] == '?' ||
                                  std::isdigit(static_cast<unsigned char>(bytes[i]))))
        ++i;
    } else if (i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
      i += 2;
    } else {
      ++i;
    }
  }
  return rest;
}

bool LeavesTheTerminalAsFound(const std::string& dir, bool by_signal) {
  WriteDatabase(false);
  std::remove("status");
  std::remove("raw");
  TmuxSession tmux("vexit");
  // The shell writes a line before and one after; the viewer's own pid is
  // the shell's, by exec.
  tmux.Start("cd " + dir + " && printf 'BEFORE\\n' && sh -c 'echo $$ > pid; exec " + TAL_OVL_PATH +
             " DOC/X//TITLE/'; echo $? > status; printf 'AFTER\\n'; sleep 30");
  tmux.Tmux({"pipe-pane", "-o", "-t", "vexit", "cat >> " + dir + "/raw"});
  bool ok = tmux.WaitFor("TITLE") && tmux.SendThenWait("Enter", "See") &&
            tmux.SendThenWait("Enter", "Level 1");
  if (by_signal) {
    const int pid = std::atoi(ReadFile("pid").c_str());
    ok = ok && Check(pid > 0 && kill(pid, SIGTERM) == 0, "SIGTERM sent");
  } else {
    for (int i = 0; i < 3; ++i) tmux.Send("Escape");
  }
  ok = ok && tmux.WaitFor("AFTER") &&
       Check(WaitForFile("status", by_signal ? "143\n" : "0\n"), "the exit status");
  // The pane's bytes reach the file after the pane shows them: the
  // shell's last line in it means the viewer's bytes are all there.
  (void)WaitUntilTrue([] { return ReadFile("raw").find("AFTER") != std::string::npos; });
  const std::string pane = tmux.Pane();
  const std::string scrollback = tmux.Tmux({"capture-pane", "-p", "-S", "-", "-t", "vexit"});
  const std::string after = AfterTheScreen(ReadFile("raw"));
  ok = ok && Check(RowOf(pane, "BEFORE") == 0 && RowOf(pane, "AFTER") == 1,
                   "the shell's lines one under the other, the cursor where it was");
  ok = ok && Check(scrollback.find("TITLE") == std::string::npos &&
                       scrollback.find("Level") == std::string::npos,
                   "nothing of the viewer's screen in the scrollback");
  // After leaving the screen: nothing but escape sequences before the
  // shell's line, no text, no line end, no cursor move by a character.
  const std::string viewer_tail = after.substr(0, after.find("AFTER"));
  // Curses' last carriage return (it resets the terminal's tab count) is
  // the one byte besides: it keeps the cursor on the line it was on, at
  // the line's start, where a shell's command leaves it.
  const std::string rest = OutsideEscapes(viewer_tail);
  ok = ok && Check(rest.empty() || rest == "\r",
                   "only escape sequences after the last screen, not \"" + viewer_tail + "\"");
  const std::string flags =
      "#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{mouse_button_flag} #{cursor_flag} "
      "#{keypad_flag}";
  const std::string modes = tmux.Tmux({"display", "-p", "-t", "vexit", flags});
  ok = ok && Check(modes == "0 0 0 0 1 0\n", "the modes reset, not " + modes);
  if (!ok) {
    std::cerr << "pane:\n" << pane << "raw tail:";
    for (unsigned char c : viewer_tail) std::cerr << " " << static_cast<int>(c);
    std::cerr << "\n";
  }
  return ok;
}

}  // namespace

int main() {
  if (!TmuxInstalled()) {
    std::cout << "tmux is not installed\n";
    return kSkipped;
  }
  TemporaryDirectory dir("viewer_fit_e2e", TemporaryDirectory::Enter::kYes);
  if (!dir.ok()) return 1;
  bool ok = Check(ResizeWithANestedWindow(dir.path()), "resize with a nested window");
  ok = Check(LeavesTheTerminalAsFound(dir.path(), false), "Esc") && ok;
  ok = Check(LeavesTheTerminalAsFound(dir.path(), true), "SIGTERM") && ok;
  return ok ? 0 : 1;
}
