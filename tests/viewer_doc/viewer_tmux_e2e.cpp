// End-to-end run of TAL_OVL in a real terminal (a detached tmux server of
// its own, 80 x 25): open a document, follow links three levels deep, Esc
// back to the list, export the document, quit. Exits 77 (skipped) when
// tmux is not installed.
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "database/records.h"
#include "tests/common/tmux_session.h"

namespace {

using namespace talemo::testing_tmux;

std::string Link(const std::string& text) { return "\xAE" + text + "\xAF"; }

// One entry of four lines and an anchor window per level.
void WriteDatabase() {
  using namespace talemo;
  const std::vector<std::string> lines = {
      "Guide",       "Start here: " + Link("First"),   "plain line",
      "last line",   "First window " + Link("Second"), "Second window " + Link("Third"),
      "Third window"};
  const int width = 40;
  std::string text;
  for (const auto& l : lines) text += EncodeTextLine(l, width);
  WriteFile("DOC", text);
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
  WriteFile("DOC.NDX", std::string(a.data(), a.size()) + std::string(b.data(), b.size()) +
                           std::string(t.data(), t.size()));
  std::string keys;
  for (const auto& [name, line] :
       std::vector<std::pair<std::string, int>>{{"FIRST", 5}, {"SECOND", 6}, {"THIRD", 7}}) {
    const KeyBytes k = EncodeKeyRecord({FormKeyText(name), line + 1, 1});
    keys.append(k.data(), k.size());
  }
  WriteFile("DOC.KEY", keys);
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
  tmux.Start("cd " + dir.path() + " && " + TAL_OVL_PATH + " DOC/X//TITLE/; echo \\$? > status");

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
