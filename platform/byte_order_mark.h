// The UTF-8 byte-order mark that some editors put at the start of a text
// file. It marks the encoding and is no character of the text: the readers
// of a UTF-8 source and of TALEMO.CFG pass over it, and the updater writes
// it back at the start of a source that had one.
#pragma once

#include <string_view>

namespace talemo {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// `text` without the mark at its start (unchanged when it has none).
[[nodiscard]] constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(kUtf8ByteOrderMark) ? text.substr(kUtf8ByteOrderMark.size()) : text;
}

[[nodiscard]] constexpr bool StartsWithByteOrderMark(std::string_view text) {
  return text.starts_with(kUtf8ByteOrderMark);
}

}  // namespace talemo
