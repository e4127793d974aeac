// End-to-end run of TAL_OVL in a real terminal (a detached tmux server of
// its own, 80 x 25): open a document, follow links three levels deep, Esc
// back to the list, export the document, quit. Exits 77 (skipped) when
// tmux is not installed.
#include <iostream>
#include <string>
#include <vector>

#include "tests/common/test_database.h"
#include "tests/common/tmux_session.h"

namespace {

using namespace talemo::testing_tmux;

// The bytes are 174 and 175, the same link marks as kOpen and kClose in the viewer fixture.
std::string Link(const std::string& text) { return "\xAE" + text + "\xAF"; }

// One entry of four lines and an anchor window per level.
void WriteDatabase() {
  talemo::testing_support::TestDatabase db;
  db.Add("Guide", {"Guide", "Start here: " + Link("First"), "plain line", "last line"});
  db.Add("Second entry",
         {"First window " + Link("Second"), "Second window " + Link("Third"), "Third window"});
  db.Key("FIRST", db.TextLine(2, 1), 1)
      .Key("SECOND", db.TextLine(2, 2), 1)
      .Key("THIRD", db.TextLine(2, 3), 1)
      .Width(40);
  WriteFile("DOC", db.TextFile());
  WriteFile("DOC.NDX", db.IndexFile());
  WriteFile("DOC.KEY", db.KeyFile());
  WriteFile("TALEMO.TMP", kStartupFile);
  WriteMessageFile({{19, "of"}, {23, "File name"}, {24, "Level"}, {25, "Link: "}});
}

}  // namespace

int main() {
  if (!TmuxInstalled()) {
    std::cout << "tmux is not installed\n";
    return kSkipped;
  }
  TemporaryDirectory dir("viewer_e2e", TemporaryDirectory::Enter::kYes);
  if (!dir.ok()) return 1;
  WriteDatabase();
  TmuxSession tmux("vdoc");
  tmux.Start("cd " + dir.path() + " && " + TAL_OVL_PATH + " DOC/X//TITLE/; echo $? > status");

  bool ok = tmux.WaitFor("TITLE") && tmux.WaitFor("Second entry") &&
            tmux.SendThenWait("Enter", "Start here");
  for (const char* window : {"First window", "Second window", "Third window"}) {
    ok = ok && tmux.SendThenWait("Enter", window);
  }
  ok = ok && tmux.WaitFor("Level 3") && tmux.WaitFor("Link: THIRD");
  for (int i = 0; ok && i < 4; ++i) tmux.Send("Escape");
  ok = ok && tmux.WaitFor("Second entry") && tmux.WaitForGone("Start here") &&
       tmux.SendThenWait("Enter", "Start here") && tmux.SendThenWait("M-f", "File name") &&
       tmux.SendThenWait("OUT.TXT Enter", "Start here");
  if (ok) {
    const std::string expected =
        "Guide\r\nStart here: " + Link("First") + "\r\nplain line\r\nlast line\r\n";
    if (!WaitForFile("OUT.TXT", expected)) {
      std::cerr << "export file holds:\n" << ReadFile("OUT.TXT") << "\n";
      ok = false;
    }
  }
  if (ok) {
    tmux.Send("Escape");
    tmux.Send("Escape");
    ok = WaitForFile("status", "0\n");
    if (!ok) std::cerr << "the viewer did not end with status 0: " << ReadFile("status") << "\n";
  }
  tmux.Kill();
  std::cout << (ok ? "passed\n" : "FAILED\n");
  return ok ? 0 : 1;
}
