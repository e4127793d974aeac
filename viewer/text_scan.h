// The full-text search over the text file: runs of lines read in large
// buffers and searched as they lie (database/full_text_scan.h), with one
// keyboard check per buffer; the caller's progress is asked for before
// each buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/full_text_scan.h"
#include "database/records.h"
#include "platform/platform.h"
#include "viewer/viewer_database.h"

namespace talemo {

// Bytes read at a time. A check for a waiting key comes after every
// buffer, so a key stops the scan after at most this many more bytes:
// well under a millisecond of scanning. The check is cheap (the screen is
// drawn only when it changed), so what the caller shows as progress is
// better redrawn by the clock than by the buffer.
inline constexpr std::size_t kScanBufferBytes = std::size_t{1} << 20;

class TextScanner {
 public:
  enum class Result { kNotFound, kFound, kStopped };

  // `text` in capitals, not empty.
  TextScanner(Platform& pc, const ViewerDatabase& db, std::string_view text);

  // Searches the 0-based text-file lines first .. first + count - 1 for the
  // text, calling on_hit(line) for each hit in order (hits do not overlap:
  // the next one is looked for after the end of the last); on_hit returns
  // true to end the scan (kFound). before_fill(line) comes before each
  // buffer is read from `line` on. A key waiting at a buffer check is used
  // up and ends the scan (kStopped), every line before stopped_at()
  // searched.
  template <typename OnHit, typename BeforeFill>
  Result Walk(int64_t first, int64_t count, OnHit on_hit, BeforeFill before_fill);

  int64_t stopped_at() const { return stopped_at_; }

 private:
  // Reads the buffer that starts at `line`; false when the key check
  // found a key.
  bool Fill(int64_t line);
  void CountBytesOfFile();

  Platform& pc_;
  const ViewerDatabase& db_;
  FullTextScan scan_;
  std::size_t width_;
  int64_t lines_per_buffer_;
  int64_t file_lines_;  // lines in the text file, a cut-off last one too
  std::vector<char> buffer_;
  int64_t buffer_first_ = 0;
  int64_t buffer_lines_ = 0;  // 0 = nothing buffered
  int64_t stopped_at_ = 0;
};

template <typename OnHit, typename BeforeFill>
TextScanner::Result TextScanner::Walk(int64_t first, int64_t count, OnHit on_hit,
                                      BeforeFill before_fill) {
  if (scan_.size() == 0 || scan_.size() > width_) return Result::kNotFound;
  const int64_t end = std::min(first + std::max<int64_t>(count, 0), file_lines_);
  const auto w = static_cast<int64_t>(width_);
  int64_t line = std::max<int64_t>(first, 0);
  while (line < end) {
    if (line < buffer_first_ || line >= buffer_first_ + buffer_lines_) {
      before_fill(line);
      if (!Fill(line)) {
        stopped_at_ = line;
        return Result::kStopped;
      }
    }
    const int64_t stop = std::min(end, buffer_first_ + buffer_lines_);
    const std::string_view lines(buffer_.data(),
                                 static_cast<std::size_t>((stop - buffer_first_) * w));
    std::size_t from = static_cast<std::size_t>((line - buffer_first_) * w);
    for (;;) {
      const std::size_t at = scan_.Find(lines, from);
      if (at == FullTextScan::kNoHit) break;
      if (on_hit(buffer_first_ + static_cast<int64_t>(at) / w)) return Result::kFound;
      from = at + scan_.size();
    }
    line = stop;
  }
  return Result::kNotFound;
}

// Entries whose lines follow one another, searched as one run of lines so
// that many small documents cost one walk; `EntryOf` gives the entry a hit
// line lies in.
struct EntryRun {
  int first_entry = 0;
  int64_t first_line = 0;  // 0-based
  int64_t line_count = 0;
  std::vector<int64_t> ends;  // per entry, the 0-based line after its last

  // The entry (as the index numbers it) that holds the 0-based line.
  int EntryOf(int64_t line) const;
  // The last entry whose lines all lie before `line`, or first_entry - 1.
  int EntriesBefore(int64_t line) const;
};

// Entries are read from the index this many at a time.
inline constexpr int kEntryBatch = 1024;

// The runs of the entries first .. first + count - 1 (one read of the
// index). An entry whose lines do not follow the one before it starts a
// run of its own and is searched over just its lines, as they are given.
std::vector<EntryRun> EntryRuns(Platform& pc, const ViewerDatabase& db, int first, int count);

// True when the progress a search shows is due for a redraw: the clock
// has ticked since the last one.
class ProgressClock {
 public:
  explicit ProgressClock(Platform& pc) : pc_(pc) {}
  bool Due();

 private:
  Platform& pc_;
  bool shown_ = false;
  uint32_t tick_ = 0;
};

}  // namespace talemo
