// The buffered full-text scan over the text file.
#include "viewer/text_scan.h"

#include <algorithm>
#include <cstring>

#include "viewer/capitals.h"

namespace talemo {
namespace {

// How common a capitalised byte is in document text, most common first;
// bytes not listed (digits, signs, code page 437 letters) count as rarest.
int Rarity(char byte) {
  static constexpr std::string_view kCommonFirst = " ETAOINSHRDLCUMWFGYPBVKJXQZ";
  const std::size_t rank = kCommonFirst.find(byte);
  return rank == std::string_view::npos ? static_cast<int>(kCommonFirst.size())
                                        : static_cast<int>(rank);
}

}  // namespace

TextScanner::TextScanner(Viewer& v, std::string_view text)
    : v_(v),
      text_(text),
      text_ends_blank_(!text.empty() && text.back() == ' '),
      width_(static_cast<std::size_t>(v.W)),
      lines_per_buffer_(std::max<int64_t>(1, static_cast<int64_t>(kScanBufferBytes / width_))) {
  int64_t size = 0;
  // A cut-off last line still counts; its missing bytes read as blanks.
  const int64_t w = static_cast<int64_t>(width_);
  file_lines_ = v.pc.files().Size(v.text_file, &size) == 0 ? (size + w - 1) / w : 0;
  buffer_.resize(static_cast<std::size_t>(lines_per_buffer_) * width_);
  // The scan looks for the text's rarest byte with memchr, which runs at
  // memory speed, and compares the whole text only where that byte is.
  for (std::size_t i = 1; i < text_.size(); ++i) {
    if (Rarity(text_[i]) > Rarity(text_[rare_])) rare_ = i;
  }
}

bool TextScanner::Fill(int64_t line) {
  buffer_first_ = line;
  buffer_lines_ = std::min(lines_per_buffer_, file_lines_ - line);
  const std::size_t bytes = static_cast<std::size_t>(buffer_lines_) * width_;
  std::size_t done = 0;
  int64_t position = 0;
  if (v_.pc.files().Seek(v_.text_file, line * static_cast<int64_t>(width_), SeekFrom::kStart,
                         &position) != 0 ||
      v_.pc.files().Read(v_.text_file, buffer_.data(), bytes, &done) != 0) {
    done = 0;
  }
  // A file that shrank under the viewer reads as blank lines.
  std::memset(buffer_.data() + done, ' ', bytes - done);
  CapitalsInPlace(buffer_.data(), bytes);
  if (v_.pc.KeyWaiting()) {
    (void)v_.pc.PollKey();
    return false;
  }
  return true;
}

// A hit counts only inside one line, and only within the line's text
// without its trailing blanks.
bool TextScanner::Matches(std::size_t pos) const {
  const std::size_t column = pos % width_;
  if (column + text_.size() > width_) return false;
  if (!text_ends_blank_) return true;
  const char* line = buffer_.data() + (pos - column);
  std::size_t length = width_;
  while (length > 0 && line[length - 1] == ' ') --length;
  return column + text_.size() <= length;
}

template <typename OnHit>
TextScanner::Result TextScanner::Walk(int64_t first, int64_t count, OnHit on_hit) {
  if (text_.empty() || text_.size() > width_) return Result::kNotFound;
  const int64_t end = std::min(first + std::max<int64_t>(count, 0), file_lines_);
  const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(text_.size());
  const std::ptrdiff_t rare = static_cast<std::ptrdiff_t>(rare_);
  int64_t line = std::max<int64_t>(first, 0);
  while (line < end) {
    if (line < buffer_first_ || line >= buffer_first_ + buffer_lines_) {
      if (!Fill(line)) return Result::kStopped;
    }
    const int64_t stop = std::min(end, buffer_first_ + buffer_lines_);
    const char* base = buffer_.data();
    // Offsets in the buffer where the rare byte of a hit starting in the
    // lines line .. stop - 1 can lie.
    std::ptrdiff_t from = (line - buffer_first_) * static_cast<std::ptrdiff_t>(width_) + rare;
    const std::ptrdiff_t limit =
        (stop - buffer_first_) * static_cast<std::ptrdiff_t>(width_) - length + rare + 1;
    while (from < limit) {
      const void* found =
          std::memchr(base + from, text_[rare_], static_cast<std::size_t>(limit - from));
      if (found == nullptr) break;
      const std::ptrdiff_t at = static_cast<const char*>(found) - base;
      const std::ptrdiff_t start = at - rare;
      if (std::memcmp(base + start, text_.data(), text_.size()) == 0 &&
          Matches(static_cast<std::size_t>(start))) {
        if (on_hit(start)) return Result::kFound;
        from = at + length;
        continue;
      }
      from = at + 1;
    }
    line = stop;
  }
  return Result::kNotFound;
}

TextScanner::Result TextScanner::Scan(int64_t first, int64_t count) {
  return Walk(first, count, [](std::ptrdiff_t) { return true; });
}

TextScanner::Result TextScanner::Count(int64_t first, int64_t count, int64_t& hits) {
  hits = 0;
  const Result result = Walk(first, count, [&hits](std::ptrdiff_t) {
    ++hits;
    return false;
  });
  if (result == Result::kStopped) return result;
  return hits > 0 ? Result::kFound : Result::kNotFound;
}

}  // namespace talemo
