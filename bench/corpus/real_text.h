// Real text for the benchmarks: the licences and documentation installed on
// the machine (/usr/share/common-licenses, /usr/share/doc), so that the
// figures are those of prose, lists and code as people write them, not of a
// small vocabulary that compresses and scans unlike any real document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Every line of the installed plain-text files (compressed and binary files
// left out), in the order of their sorted paths, folded at `width` columns
// (at the last blank before it where there is one). Tabs become blanks,
// other control bytes and the bracket characters [ ] { } become blanks or
// parentheses, so that the benchmarks place their own anchors and links.
// Empty when no text is installed.
[[nodiscard]] std::vector<std::string> RealTextLines(std::size_t width = 100);

// How a database source is laid out around the real text.
struct SourceShape {
  // Lines of an entry, drawn evenly between the two.
  int min_entry_lines = 50;
  int max_entry_lines = 300;
  // About this many anchors ("[topic ...]", each window ended a few lines
  // later by "END of the window") and as many links ("{topic ...}") to
  // anchors before them.
  int64_t anchors = 20000;
};

// A database source of at least `bytes` bytes with CR LF line ends:
// entries of real text lines (repeated as often as needed), each beginning
// with a title line "Entry N: ..." and ended by the entry marker "@#$".
// `shape.anchors` is reduced so that no source exceeds the builder's limit
// of keys. The same arguments give the same bytes. False when no real text
// is installed or the file cannot be written.
[[nodiscard]] bool WriteDatabaseSource(const std::string& path, uint64_t bytes,
                                       SourceShape shape = {});

// The entry length that keeps a source of `bytes` bytes under the builder's
// limit of entries, at least the given shape's.
[[nodiscard]] SourceShape ShapeForSize(uint64_t bytes);

}  // namespace bench
