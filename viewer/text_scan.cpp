// The buffered full-text scan over the text file.
#include "viewer/text_scan.h"

#include <algorithm>
#include <cstring>

#include "viewer/viewer_files.h"

namespace talemo {
namespace {

// The byte counts come from this many pieces spread over the text file,
// each this long: a few microseconds of reading, and close enough to the
// whole file's counts to tell a rare byte from a common one.
constexpr int kSamplePieces = 16;
constexpr std::size_t kSamplePieceBytes = 4096;

}  // namespace

// Needs db.W above zero, since the width divides here. The buffer holds whole lines: W = 78 gives
// 1048576 / 78 = 13443 of them. A width beyond the buffer size still gets one line, so Walk can
// advance.
TextScanner::TextScanner(Platform& pc, const ViewerDatabase& db, std::string_view text)
    : pc_(pc),
      db_(db),
      scan_(text, static_cast<std::size_t>(db.W)),
      width_(static_cast<std::size_t>(db.W)),
      lines_per_buffer_(std::max<int64_t>(1, static_cast<int64_t>(kScanBufferBytes / width_))) {
  int64_t size = 0;
  // A cut-off last line still counts; its missing bytes read as blanks.
  const auto w = static_cast<int64_t>(width_);
  // Rounds up: 157 bytes at W = 78 give (157 + 77) / 78 = 3 lines. When the size cannot be had the
  // count is 0, and Walk finds nothing.
  file_lines_ = pc.files().Size(db.text_file, &size) == 0 ? (size + w - 1) / w : 0;
  buffer_.resize(static_cast<std::size_t>(lines_per_buffer_) * width_);
  CountBytesOfFile();
}

void TextScanner::CountBytesOfFile() {
  const int64_t size = file_lines_ * static_cast<int64_t>(width_);
  if (size <= 0) return;
  DosFiles& files = pc_.files();
  const auto piece = static_cast<int64_t>(kSamplePieceBytes);
  const int pieces = size <= piece * kSamplePieces ? 1 : kSamplePieces;
  std::string sample(static_cast<std::size_t>(std::min(size, piece * kSamplePieces)), '\0');
  const int64_t each = static_cast<int64_t>(sample.size()) / pieces;
  std::size_t filled = 0;
  for (int i = 0; i < pieces; ++i) {
    int64_t position = 0;
    std::size_t done = 0;
    // Spaces the pieces from the file's start to its end: 780000 bytes give steps of 51726, the
    // last piece starting at 775890. Above 65536 bytes the step is at least 4096, so pieces do not
    // overlap.
    const int64_t at = pieces == 1 ? 0 : (size - each) / (pieces - 1) * i;
    if (files.Seek(db_.text_file, at, SeekFrom::kStart, &position) != 0 ||
        files.Read(db_.text_file, sample.data() + filled, static_cast<std::size_t>(each), &done) !=
            0)
      done = 0;
    // A failed piece adds nothing, and the next one is read into its place.
    filled += done;
  }
  // Drops the unread tail, whose zero bytes would be counted as text.
  sample.resize(filled);
  if (!sample.empty()) scan_.CountBytes(sample);
}

bool TextScanner::Fill(int64_t line) {
  buffer_first_ = line;
  buffer_lines_ = std::min(lines_per_buffer_, file_lines_ - line);
  const std::size_t bytes = static_cast<std::size_t>(buffer_lines_) * width_;
  std::size_t done = 0;
  int64_t position = 0;
  if (pc_.files().Seek(db_.text_file, line * static_cast<int64_t>(width_), SeekFrom::kStart,
                       &position) != 0 ||
      pc_.files().Read(db_.text_file, buffer_.data(), bytes, &done) != 0) {
    done = 0;
  }
  // A file that shrank under the viewer reads as blank lines.
  std::memset(buffer_.data() + done, ' ', bytes - done);
  if (pc_.KeyWaiting()) {
    (void)pc_.PollKey();
    // The buffer is loaded and marked as current, so a later Walk from stopped_at() scans it
    // without reading it again.
    return false;
  }
  return true;
}

int EntryRun::EntryOf(int64_t line) const {
  const auto after = std::upper_bound(ends.begin(), ends.end(), line);
  return first_entry + static_cast<int>(std::min<std::ptrdiff_t>(
                           after - ends.begin(), static_cast<std::ptrdiff_t>(ends.size()) - 1));
}

int EntryRun::EntriesBefore(int64_t line) const {
  const auto after = std::upper_bound(ends.begin(), ends.end(), line);
  return first_entry - 1 + static_cast<int>(after - ends.begin());
}

std::vector<EntryRun> EntryRuns(Platform& pc, const ViewerDatabase& db, int first, int count) {
  std::vector<EntryRun> runs;
  const std::vector<IndexRecord> records = ReadIndexRecords(pc, db, first, count);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int64_t line = int64_t{records[i].FirstLine} - 1;
    const int64_t lines = records[i].LineCount;
    const bool sound = line >= 0 && lines >= 0;
    if (sound && !runs.empty() && runs.back().line_count >= 0 && runs.back().first_line >= 0 &&
        runs.back().first_line + runs.back().line_count == line) {
      runs.back().line_count += lines;
      runs.back().ends.push_back(line + lines);
      continue;
    }
    EntryRun run;
    run.first_entry = first + static_cast<int>(i);
    run.first_line = line;
    run.line_count = lines;
    // A negative count is taken as 0, so the end does not fall before the start.
    run.ends.push_back(sound ? line + lines : line + std::max<int64_t>(lines, 0));
    runs.push_back(std::move(run));
  }
  return runs;
}

bool ProgressClock::Due() {
  const uint32_t now = pc_.clock().Ticks();
  // Tests for a different tick, not a later one, so a clock that starts again from 0 still counts.
  if (shown_ && now == tick_) return false;
  shown_ = true;
  tick_ = now;
  return true;
}

}  // namespace talemo
