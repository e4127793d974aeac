// TALEMO --fit on 2 MB of real text: the bytes written to the terminal for
// a one-line scroll (Down) and a page (PgDn) of a document at 80 x 25 and
// at 200 x 50, each step counted once its screen record has come; and the
// time from a change of the terminal's size (SIGWINCH, from the kernel) to
// the screen record of the stack drawn anew, with a document open, over
// changes between 200 x 50 and 132 x 43. The extra bytes of the larger
// screen should be its wider rows, not a redraw of the whole screen.
//
// Usage: fit_screen_bench [terminal type] (default xterm-256color)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/corpus/shipped_files.h"
#include "bench/corpus/timing.h"
#include "bench/terminal/pty_run.h"

namespace {

namespace fs = std::filesystem;

// Lets the program finish what it draws and takes the records that came
// meanwhile, so that the next record is the next key's.
void Settle(bench::PtyRun& run) {
  run.WaitQuiet(std::chrono::milliseconds(30));
  bench::ScreenRecord stale;
  while (run.WaitForNextScreen(&stale, std::chrono::milliseconds(0))) {
  }
}

constexpr const char* kDown = "\x1b[B";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kPgUp = "\x1b[5~";

// Types the keys in turn, `count` times in all, each after the last one's
// screen, and returns the bytes of each.
std::vector<double> Steps(bench::PtyRun& run, const std::vector<const char*>& keys, int count) {
  std::vector<double> bytes;
  for (int i = 0; i < count; ++i) {
    Settle(run);
    const uint64_t before = run.terminal_bytes();
    run.Type(keys[static_cast<std::size_t>(i) % keys.size()]);
    bench::ScreenRecord record;
    if (!run.WaitForNextScreen(&record)) {
      std::fprintf(stderr, "step %d drew nothing\n", i + 1);
      std::exit(1);
    }
    run.Drain();
    bytes.push_back(static_cast<double>(run.terminal_bytes() - before));
  }
  return bytes;
}

void Print(const std::string& what, const std::vector<double>& values, const char* unit) {
  std::printf("| %s | %zu | %.1f %s | %.1f | %.1f |\n", what.c_str(), values.size(),
              bench::Median(values), unit, *std::min_element(values.begin(), values.end()),
              *std::max_element(values.begin(), values.end()));
}

bench::PtyRun& OpenDocument(bench::PtyRun& run) {
  if (!run.WaitForScreen("Entry 1:")) {
    std::fprintf(stderr, "no first screen\n");
    std::exit(1);
  }
  run.WaitQuiet(std::chrono::milliseconds(100));
  run.Type("\r");
  run.WaitQuiet(std::chrono::milliseconds(200));
  return run;
}

void MeasureBytes(const std::string& term, const fs::path& dir, int rows, int columns) {
  bench::PtyRun run({BIN_DIR "/TALEMO", "--fit", "BENCH"}, dir.string(), {}, term, rows, columns);
  OpenDocument(run);
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  // The first entry has 50 lines or more: 20 Downs stay inside it.
  Print(size + ": one-line scroll (Down)", Steps(run, {kDown}, 20), "bytes");
  Print(size + ": page (PgDn, PgUp in turn)", Steps(run, {kPgUp, kPgDn}, 10), "bytes");
  run.End("\x1b\x1b");
}

void MeasureResize(const std::string& term, const fs::path& dir) {
  bench::PtyRun run({BIN_DIR "/TALEMO", "--fit", "BENCH"}, dir.string(), {}, term, 50, 200);
  OpenDocument(run);
  std::vector<double> millis;
  for (int i = 0; i < 20; ++i) {
    Settle(run);
    const bool small = i % 2 == 0;
    const auto start = bench::PtyRun::Clock::now();
    run.Resize(small ? 43 : 50, small ? 132 : 200);
    bench::ScreenRecord record;
    if (!run.WaitForNextScreen(&record)) {
      std::fprintf(stderr, "resize %d drew nothing\n", i + 1);
      std::exit(1);
    }
    millis.push_back(
        std::chrono::duration<double, std::milli>(bench::PtyRun::Clock::now() - start).count());
  }
  Print("SIGWINCH to the stack drawn anew (200 x 50 <-> 132 x 43)", millis, "ms");
  run.End("\x1b\x1b");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string term = argc > 1 ? argv[1] : "xterm-256color";
  fs::path dir = fs::temp_directory_path() / ("fit_screen_" + std::to_string(getpid()));
  if (!bench::BuildRealTextDatabase(dir, 2 << 20)) return 1;
  std::printf("| %s, TALEMO --fit | steps | median | fewest | most |\n|---|---|---|---|---|\n",
              term.c_str());
  MeasureBytes(term, dir, 25, 80);
  MeasureBytes(term, dir, 50, 200);
  MeasureResize(term, dir);
  fs::remove_all(dir);
  return 0;
}
