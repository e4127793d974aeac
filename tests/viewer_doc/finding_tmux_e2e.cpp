// End-to-end run of TAL_OVL in a real terminal (a detached tmux server of
// its own, 80 x 25) through the three finding windows: all hits of a
// full-text search and back from a document, what links here and a
// linking place opened, the history and Backspace back to it; then the
// history file. Exits 77 (skipped) when tmux is not installed.
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/common/test_database.h"
#include "tests/common/tmux_session.h"

namespace {

using namespace talemo::testing_tmux;

// Five topics of three lines; topics 2 and 5 hold "lighthouse", topic 2
// the anchor Keeper, topics 4 and 5 links to it.
void WriteDatabase() {
  const std::string open(1, '\xAE'), close(1, '\xAF');
  talemo::testing_support::TestDatabase db;
  for (int e = 1; e <= 5; ++e) {
    char title[32];
    std::snprintf(title, sizeof title, "Topic %02d", e);
    std::string second = "plain text", third = "more text";
    if (e == 2) second = "the Lighthouse keeper";
    if (e == 4) second = "ask the " + open + "Keeper" + close;
    if (e == 5) third = "a lighthouse, and the " + open + "keeper" + close + " again";
    db.AddTitled(title, {second, third});
  }
  db.Key("Keeper", db.TextLine(2, 2), 2).Width(40);
  WriteFile("DB.NDX", db.IndexFile());
  WriteFile("DB", db.TextFile());
  WriteFile("DB.KEY", db.KeyFile());
  WriteFile("TALEMO.TMP", kStartupFile);
  WriteMessageFile({{17, " document bar"}, {18, " list bar"}, {19, "of"}, {21, "Search for"}});
}

}  // namespace

int main() {
  if (!TmuxInstalled()) {
    std::cout << "tmux is not installed\n";
    return kSkipped;
  }
  TemporaryDirectory dir("viewer_finding_e2e", TemporaryDirectory::Enter::kYes);
  if (!dir.ok()) return 1;
  WriteDatabase();
  TmuxSession tmux("vfind");
  tmux.Start("cd " + dir.path() + " && " + TAL_OVL_PATH + " db/x//guide/db; echo $? > status");
  bool ok = tmux.WaitFor("Topic 01") && tmux.SendThenWait("F9", "Search for") &&
            tmux.SendThenWait("lighthouse Enter", "[   2 of 5");
  // All hits: the window, a document from it, Esc back to it.
  ok = ok && tmux.SendThenWait("F3", "All hits of LIGHTHOUSE") &&
       tmux.WaitFor("2 entries, 2 hits") && tmux.SendThenWait("Down Enter", "a lighthouse, and") &&
       tmux.WaitForGone("All hits of") && tmux.SendThenWait("Escape", "All hits of LIGHTHOUSE") &&
       tmux.SendThenWait("Escape", "[   5 of 5") && tmux.WaitForGone("All hits of");
  // What links here from topic 2's document; Enter opens topic 4 at its link.
  ok = ok && tmux.SendThenWait("Up Up Up Enter", "the Lighthouse keeper") &&
       tmux.SendThenWait("F5", "Links to Topic 02") && tmux.WaitFor("2 links") &&
       tmux.SendThenWait("Enter", "ask the") && tmux.WaitForGone("Links to") &&
       tmux.SendThenWait("Escape", "[   4 of 5");
  // The history: newest first; a document from it, Backspace back to it.
  ok = ok && tmux.SendThenWait("F4", "History") && tmux.WaitFor("3 documents, newest first") &&
       tmux.SendThenWait("Down Enter", "the Lighthouse keeper") &&
       tmux.WaitForGone("newest first") &&
       tmux.SendThenWait("BSpace", "3 documents, newest first") &&
       tmux.SendThenWait("Escape", "[   2 of 5");
  if (ok) {
    tmux.Send("Escape");
    ok = WaitForFile("status", "0\n");
    if (!ok) std::cerr << "the viewer did not end with status 0:\n" << tmux.Pane();
  }
  // Topic 2 was read last, topic 4 before it (left at its first line), then
  // topic 5.
  if (ok && ReadFile("DB.HIS") != "2 1\r\n4 1\r\n5 1\r\n") {
    std::cerr << "DB.HIS holds \"" << ReadFile("DB.HIS") << "\"\n";
    ok = false;
  }
  std::cout << (ok ? "passed\n" : "FAILED\n");
  return ok ? 0 : 1;
}
