// The scan behind the full-text search: runs of text-file lines searched
// for a text in large buffers, capitalised a whole buffer at a time, with
// one keyboard check per buffer instead of one per line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/viewer_state.h"

namespace talemo {

// Bytes read (and capitalised) at a time. A check for a waiting key comes
// after every buffer, so a key stops the scan after at most this many more
// bytes: well under a millisecond of scanning.
inline constexpr std::size_t kScanBufferBytes = std::size_t{1} << 20;

class TextScanner {
 public:
  enum class Result { kNotFound, kFound, kStopped };

  // `text` in capitals, not empty.
  TextScanner(Viewer& v, std::string_view text);

  // Searches the 0-based text-file lines first .. first + count - 1, each
  // with its trailing blanks removed and in capitals, for the text. A key
  // waiting at a buffer check is used up and ends the scan (kStopped).
  Result Scan(int64_t first, int64_t count);
  // The same lines, every hit counted (hits do not overlap: the next one is
  // looked for after the end of the last); `hits` receives the count, also
  // of the lines scanned before a key stopped it (kStopped). kFound when
  // there were hits, else kNotFound.
  Result Count(int64_t first, int64_t count, int64_t& hits);

 private:
  // Calls on_hit(offset in the buffer) for each hit, the next search
  // starting after the hit; on_hit returns true to end the walk (kFound).
  template <typename OnHit>
  Result Walk(int64_t first, int64_t count, OnHit on_hit);
  // Reads the buffer that starts at `line`; false when the key check
  // found a key.
  bool Fill(int64_t line);
  bool Matches(std::size_t pos) const;

  Viewer& v_;
  std::string text_;
  bool text_ends_blank_;
  std::size_t rare_ = 0;  // position of the text's rarest byte
  std::size_t width_;
  int64_t lines_per_buffer_;
  int64_t file_lines_;  // whole lines in the text file
  std::vector<char> buffer_;
  int64_t buffer_first_ = 0;
  int64_t buffer_lines_ = 0;  // 0 = nothing buffered
};

}  // namespace talemo
