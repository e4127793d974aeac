// End-to-end run of TAL_OVL in a real terminal (a detached tmux server of
// its own, 80 x 25): move in the list with keys and clicks, search the
// titles and all text, open the help, quit with Esc; a second run quits
// with a right click; a third takes a paste of 200 keys and the wheel. Exits 77 (skipped) when tmux
// is not installed.
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/common/test_database.h"
#include "tests/common/tmux_session.h"

namespace {

using namespace talemo::testing_tmux;

// 30 entries of two lines; entry 27's second line holds "lighthouse".
void WriteDatabase() {
  talemo::testing_support::TestDatabase db;
  for (int e = 1; e <= 30; ++e) {
    char title[32];
    std::snprintf(title, sizeof title, "Topic %02d", e);
    db.AddTitled(title, {e == 27 ? "the old Lighthouse" : "plain text"});
  }
  db.Width(40);
  WriteFile("DB.NDX", db.IndexFile());
  WriteFile("DB", db.TextFile());
  WriteFile("TALEMO.TMP", kStartupFile);
  WriteMessageFile({{1, "Help of the list"},
                    {16, "Press a key"},
                    {18, " Enter  Home  End  PgUp  PgDn  F1 F2 F9  F10  Alt-H Help  Esc Quit"},
                    {19, "of"},
                    {20, "lines"},
                    {21, "Search for"}});
}

bool Start(TmuxSession& tmux, const std::string& dir, const std::string& command) {
  tmux.Start("cd " + dir + " && " + command);
  return tmux.WaitFor("GUIDE") && tmux.WaitFor("Topic 01");
}

bool EndedWithZero(const TmuxSession& tmux) {
  if (WaitForFile("status", "0\n")) return true;
  std::cerr << "the viewer did not end with status 0: \"" << ReadFile("status") << "\" on:\n"
            << tmux.Pane();
  return false;
}

}  // namespace

int main() {
  if (!TmuxInstalled()) {
    std::cout << "tmux is not installed\n";
    return kSkipped;
  }
  TemporaryDirectory dir("viewer_list_e2e", TemporaryDirectory::Enter::kYes);
  if (!dir.ok()) return 1;
  WriteDatabase();
  const std::string run = std::string(TAL_OVL_PATH) + " db/x//guide/db; echo $? > status";

  bool ok = false;
  {
    TmuxSession tmux("vlist");
    ok = Start(tmux, dir.path(), run) && tmux.WaitFor("[   1 of 30") &&
         tmux.SendThenWait("Down Down", "[   3 of 30");
    if (ok) {
      // A left click on list row 6 makes the entry shown there current.
      tmux.Click(6, 10);
      ok = tmux.WaitFor("[   5 of 30");
    }
    ok = ok && tmux.SendThenWait("F1", "Search for") &&
         tmux.SendThenWait("topic Space 2 Enter", "[  20 of 30") && tmux.WaitFor("Topic 20") &&
         tmux.SendThenWait("F9", "Search for") &&
         tmux.SendThenWait("lighthouse Enter", "[  27 of 30") &&
         tmux.SendThenWait("M-h", "Help of the list") && tmux.WaitFor("Press a key") &&
         tmux.SendThenWait("x", "Topic 27") && tmux.WaitForGone("Help of the list");
    if (ok) {
      tmux.Send("Escape");
      ok = EndedWithZero(tmux);
    }
  }

  // A right click anywhere ends the program like Esc.
  if (ok) {
    std::remove("status");
    TmuxSession tmux("vlist");
    ok = Start(tmux, dir.path(), run);
    if (ok) {
      tmux.Click(5, 10, 2);
      ok = EndedWithZero(tmux);
    }
  }
  // A paste of 200 keys into the search field arrives whole: the field
  // keeps the 36 that fit, the Backspaces empty it, the rest is a search.
  // Were the terminal's input read into the 15-key buffer at once, all but
  // the first 15 keys would be lost and the prompt would stay open.
  if (ok) {
    std::remove("status");
    TmuxSession tmux("vlist");
    ok = Start(tmux, dir.path(), run) && tmux.SendThenWait("F1", "Search for");
    if (ok) {
      const std::string paste = std::string(156, 'a') + std::string(36, '\x7f') + "topic 2\r";
      WriteFile("paste", paste);
      tmux.Tmux({"load-buffer", "-b", "paste", "paste"});
      tmux.Tmux({"paste-buffer", "-d", "-b", "paste", "-t", "vlist"});
      ok = paste.size() == 200 && tmux.WaitFor("[  20 of 30") && tmux.WaitForGone("Search for");
    }
    // A notch of the wheel (an SGR report of button 65) is three Downs.
    if (ok) {
      tmux.Tmux({"send-keys", "-t", "vlist", "-l", "\x1b[<65;10;5M"});
      ok = tmux.WaitFor("[  23 of 30");
    }
    if (ok) {
      tmux.Send("Escape");
      ok = EndedWithZero(tmux);
    }
  }
  std::cout << (ok ? "passed\n" : "FAILED\n");
  return ok ? 0 : 1;
}
