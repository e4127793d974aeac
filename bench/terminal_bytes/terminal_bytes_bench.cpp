// Counts the bytes TALEMO writes to its terminal for each key of a walk
// through the user guide's list (40 short titles) and through a database
// of real text (2 MB: entries of 50 to 300 lines, long titles):
// Down until the list's bar reaches the bottom, Down while the list
// scrolls, Enter, Down while the document scrolls, Up while it scrolls
// back; each walk once with keys only and once after a mouse report. A
// step counts once its screen record (TALEMO_SCREEN_LOG) has come,
// so all of its drawing has been written. Every step of a scroll must move
// the screen's rows by one, or the bench says so and fails. Keys go as
// the terminal would send them in the mode the program set (ESC O B once
// it has turned on application cursor keys, as curses and less do). The
// reference is less on the same source: the bytes of one line down, a
// step that rings the bell being no scroll and failing the bench. Goals:
// a document's one-line scroll at most 1.3x less's, the list's at most
// 2.5x (it also redraws the row the bar leaves).
//
// Usage: terminal_bytes_bench [terminal type ...] (default xterm-256color tmux-256color)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/corpus/shipped_files.h"
#include "bench/corpus/timing.h"
#include "bench/terminal/pty_run.h"

namespace {

namespace fs = std::filesystem;

// Medians of the keys-only scrolls, per terminal, for the goals.
struct Medians {
  double list = 0, document = 0, less = 0;
};
std::vector<std::pair<std::string, Medians>> medians;

Medians& MediansOf(const std::string& term) {
  for (auto& [t, m] : medians)
    if (t == term) return m;
  medians.emplace_back(term, Medians{});
  return medians.back().second;
}

std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
    rows.push_back(text.substr(start, lf - start));
  }
  rows.resize(25);
  return rows;
}

// Whether rows `top`..`bottom` of `after` are those of `before` moved by
// `by` rows (up when positive), apart from at most two rows (the bar's
// old and new place, the new row).
bool MovedBy(const std::string& before, const std::string& after, int top, int bottom, int by) {
  std::vector<std::string> b = Rows(before), a = Rows(after);
  int differ = 0;
  for (int r = top; r <= bottom; ++r) {
    int from = r + by;
    if (from < top || from > bottom) continue;
    if (a[static_cast<std::size_t>(r)] != b[static_cast<std::size_t>(from)]) ++differ;
  }
  return differ <= 2;
}

struct Steps {
  std::string label;
  std::vector<double> bytes;
};

// With TERMINAL_BYTES_DUMP set, the bytes of each step go to standard
// error, escapes shown, so that one can see where they go.
void Dump(const std::string& label, int step, const std::string& bytes) {
  if (std::getenv("TERMINAL_BYTES_DUMP") == nullptr) return;
  std::string shown;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c == 0x1b) {
      shown += "\\e";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  std::fprintf(stderr, "%s %d (%zu): %s\n", label.c_str(), step, bytes.size(), shown.c_str());
}

// Types `key` `count` times, each after the last one's screen, and
// returns the bytes of each; with `rows` set, checks that the rows from
// `rows->first` to `rows->second` moved by `by` each time.
Steps Walk(bench::PtyRun& run, std::string& screen, const std::string& label,
           const std::string& key, int count, int top = -1, int bottom = -1, int by = 0) {
  Steps steps{label, {}};
  for (int i = 0; i < count; ++i) {
    run.Drain();
    const uint64_t before = run.terminal_bytes();
    const std::size_t kept = run.output().size();
    run.Type(key);
    bench::ScreenRecord record;
    if (!run.WaitForNextScreen(&record)) {
      std::fprintf(stderr, "%s: step %d drew nothing\n", label.c_str(), i + 1);
      std::exit(1);
    }
    run.Drain();
    if (top >= 0 && !MovedBy(screen, record.text, top, bottom, by)) {
      std::fprintf(stderr, "%s: step %d did not move the rows by one\n%s\n", label.c_str(), i + 1,
                   record.text.c_str());
      std::exit(1);
    }
    screen = record.text;
    Dump(label, i + 1, run.output().substr(kept));
    steps.bytes.push_back(static_cast<double>(run.terminal_bytes() - before));
  }
  return steps;
}

void Print(const std::string& term, const Steps& s) {
  std::printf("| %s | %s | %zu | %.0f | %.0f | %.0f |\n", term.c_str(), s.label.c_str(),
              s.bytes.size(), bench::Median(s.bytes),
              *std::min_element(s.bytes.begin(), s.bytes.end()),
              *std::max_element(s.bytes.begin(), s.bytes.end()));
}

// The walk through database `name` in `dir`, whose list shows `first`;
// the guide's entries are too short for the document part, and its list
// scrolls only 20 lines. The mouse cursor is drawn only once the terminal
// has reported the mouse: with `mouse_moved`, the walk starts with a
// report of a move to the middle of the screen (inside the rows that
// scroll), where the cursor then rides along with every scroll.
void Measure(const std::string& term, const fs::path& dir, const std::string& name,
             const std::string& first, bool whole_walk, bool mouse_moved) {
  bench::PtyRun run({BIN_DIR "/TALEMO", name}, dir.string(), {}, term);
  if (std::getenv("TERMINAL_BYTES_DUMP") != nullptr) run.KeepOutput();
  if (!run.WaitForScreen(first)) {
    std::fprintf(stderr, "%s: no first screen\n", term.c_str());
    std::exit(1);
  }
  run.WaitQuiet(std::chrono::milliseconds(100));
  std::string screen;
  if (mouse_moved) {
    // A move with no button held, to column 41 and row 13.
    Walk(run, screen, "mouse report", "\x1b[<35;41;13M", 1);
  }
  // The list holds 20 titles (rows 2 to 21); the bar starts on the first.
  const std::string what =
      std::string(whole_walk ? "list" : "guide's list") + (mouse_moved ? " (mouse reported)" : "");
  const int scrolls = whole_walk ? 30 : 20;
  const std::string down = run.CursorKey('B'), up = run.CursorKey('A');
  Steps bar = Walk(run, screen, what + ": bar one down", down, 19);
  Steps list = Walk(run, screen, what + ": one-line scroll down", down, scrolls, 1, 20, 1);
  Steps list_up = Walk(run, screen, what + ": bar up, then one-line scroll up", up, 19 + 10);
  if (whole_walk && !mouse_moved) MediansOf(term).list = bench::Median(list.bytes);
  list_up.bytes.erase(list_up.bytes.begin(), list_up.bytes.begin() + 19);
  list_up.label = what + ": one-line scroll up";
  if (!whole_walk) {
    run.End("\x1b");
    for (const Steps* s : {&bar, &list, &list_up}) Print(term, *s);
    return;
  }
  const std::string doc_what = mouse_moved ? "document (mouse reported)" : "document";
  Steps open = Walk(run, screen, "open the entry (Enter)", "\r", 1);
  Steps doc = Walk(run, screen, doc_what + ": one-line scroll down", down, 30, 1, 20, 1);
  Steps doc_up = Walk(run, screen, doc_what + ": one-line scroll up", up, 20, 1, 20, -1);
  if (!mouse_moved) MediansOf(term).document = bench::Median(doc.bytes);
  run.End("\x1b\x1b");
  for (const Steps* s : {&bar, &list, &list_up, &open, &doc, &doc_up}) Print(term, *s);
}

void MeasureLess(const std::string& term, const fs::path& dir) {
  bench::PtyRun run({"/usr/bin/less", "BENCH.UPD"}, dir.string(),
                    {"LESS=", "LESSOPEN=", "LESSCHARSET=dos"}, term);
  run.KeepOutput();
  if (!run.WaitForOutput("Entry 1:", nullptr, std::chrono::seconds(20))) {
    std::fprintf(stderr, "less did not show the source\n");
    std::exit(1);
  }
  run.WaitQuiet(std::chrono::milliseconds(200));
  Steps steps{"less: one line down", {}};
  const std::string down = run.CursorKey('B');
  for (int i = 0; i < 30; ++i) {
    const uint64_t before = run.terminal_bytes();
    const std::size_t kept = run.output().size();
    run.Type(down);
    run.WaitQuiet(std::chrono::milliseconds(100));
    if (run.output().find('\a', kept) != std::string::npos) {
      std::fprintf(stderr, "%s: less rang its bell at step %d: the key was no scroll\n",
                   term.c_str(), i + 1);
      std::exit(1);
    }
    steps.bytes.push_back(static_cast<double>(run.terminal_bytes() - before));
  }
  run.End("q");
  Print(term, steps);
  MediansOf(term).less = bench::Median(steps.bytes);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> terms;
  for (int i = 1; i < argc; ++i) terms.push_back(argv[i]);
  if (terms.empty()) terms = {"xterm-256color", "tmux-256color"};
  fs::path dir = fs::temp_directory_path() / ("terminal_bytes_" + std::to_string(getpid()));
  if (!bench::BuildRealTextDatabase(dir, 2 << 20)) return 1;
  std::printf(
      "| terminal | step | steps | median bytes | fewest | most |\n|---|---|---|---|---|---|\n");
  const fs::path guide = dir / "guide";
  bench::CopyShippedFiles(guide, {"TALEMO.MSG", "TAL_OVL.MSG", "TALEMO.CFG", "TALEMO.UPD"});
  if (!bench::BuildDatabase(guide, "TALEMO", "guide")) return 1;
  for (const std::string& term : terms) {
    for (bool mouse_moved : {false, true}) {
      Measure(term, guide, "TALEMO", "Welcome to Talemo", false, mouse_moved);
      Measure(term, dir, "BENCH", "Entry 1:", true, mouse_moved);
    }
    MeasureLess(term, dir);
  }
  for (const auto& [term, m] : medians) {
    if (m.less <= 0) continue;
    std::printf(
        "%s: document scroll %.2fx less (goal at most 1.3x), list scroll %.2fx less "
        "(goal at most 2.5x)\n",
        term.c_str(), m.document / m.less, m.list / m.less);
    auto ratio = [](double x) {
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", x);
      return std::string(text);
    };
    bench::TableRow("bytes of a document's one-line scroll, " + term,
                    std::to_string(static_cast<int>(m.document)),
                    "less " + std::to_string(static_cast<int>(m.less)), ratio(m.document / m.less),
                    "at most 1.3x less");
    bench::TableRow("bytes of the list's one-line scroll, " + term,
                    std::to_string(static_cast<int>(m.list)),
                    "less " + std::to_string(static_cast<int>(m.less)), ratio(m.list / m.less),
                    "at most 2.5x less");
  }
  fs::remove_all(dir);
  return 0;
}
