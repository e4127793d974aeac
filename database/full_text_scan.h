// The full-text search's scan over the text file's fixed-width lines: hits
// of a text in capitals (as Capitals forms them) found in bytes as they lie
// in the file, without capitalising or copying them first. The viewer's
// searches and any other search over a database's text share it, so that a
// hit is the same hit everywhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talemo {

class FullTextScan {
 public:
  static constexpr std::size_t kNoHit = std::string_view::npos;

  // `text` in capitals and not empty; `width` is W, the text file's line
  // length (W > 0).
  FullTextScan(std::string_view text, std::size_t width);

  // Adds the byte counts of some of the file's own bytes; the scan then
  // looks first for the two bytes of the text that are rarest there. Without
  // any, the counts of typical document text are used.
  void CountBytes(std::string_view sample);

  // The offset of the first hit that starts at or after `from` in `lines`
  // (whole lines of W bytes, the first starting at offset 0), or kNoHit. A
  // hit lies inside one line and, when the text ends in a blank, inside the
  // line's text without its trailing blanks (the filling is no text).
  [[nodiscard]] std::size_t Find(std::string_view lines, std::size_t from) const;

  std::size_t size() const { return text_.size(); }
  std::size_t width() const { return width_; }

 private:
  void ChoosePair();
  bool Matches(const char* lines, std::size_t start) const;
  std::size_t FindFrom(const char* lines, std::size_t end, std::size_t from) const;

  std::string text_;
  std::size_t width_;
  bool text_ends_blank_;
  // Counts of each byte value in the file's bytes, both letter cases of a
  // letter counted under its capital.
  std::array<uint64_t, 256> counts_{};
  bool counted_ = false;
  // The two positions of the text looked for first, and for each the byte
  // and the mask that folds a small letter onto its capital (0x20 for a
  // letter, else 0): a byte b is a candidate when (b | mask) == byte.
  std::size_t first_ = 0, second_ = 0;
  unsigned char first_byte_ = 0, second_byte_ = 0;
  unsigned char first_mask_ = 0, second_mask_ = 0;
};

}  // namespace talemo
