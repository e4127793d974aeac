// The least a builder must do, as the yardstick of TAL_CRE's speed: read the
// source twice (first the longest line, then every line) and write the text
// file's lines, each filled with blanks to that width, through a 1 MB
// buffer. Entry markers are dropped as TAL_CRE drops them, so the output is
// TAL_CRE's text file byte for byte; no index, no keys, no checks.
//
// Usage: minimal_builder SOURCE TEXT_FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBuffer = 1 << 20;

// Calls `on_line` for every line of the file (LF ends a line, a CR before
// it belongs to the line end; a last line without LF counts).
template <typename OnLine>
bool ForEachLine(const char* path, OnLine on_line) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return false;
  std::vector<char> buffer(2 * kBuffer);
  std::size_t kept = 0;
  for (;;) {
    ssize_t n = read(fd, buffer.data() + kept, kBuffer);
    if (n < 0) return close(fd), false;
    std::size_t end = kept + static_cast<std::size_t>(n);
    std::size_t start = 0;
    while (const void* lf = std::memchr(buffer.data() + start, '\n', end - start)) {
      std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer.data());
      std::size_t length = stop - start;
      if (length > 0 && buffer[stop - 1] == '\r') --length;
      on_line(std::string_view(buffer.data() + start, length));
      start = stop + 1;
    }
    if (n == 0) {
      if (start < end) on_line(std::string_view(buffer.data() + start, end - start));
      break;
    }
    kept = end - start;
    std::memmove(buffer.data(), buffer.data() + start, kept);
    if (kept >= kBuffer) return close(fd), false;  // a line longer than any database holds
  }
  close(fd);
  return true;
}

bool IsMarker(std::string_view line) {
  std::size_t text = line.find_first_not_of(' ');
  return text != std::string_view::npos && line.substr(text).starts_with("@#$");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: minimal_builder SOURCE TEXT_FILE\n");
    return 2;
  }
  std::size_t width = 0;
  if (!ForEachLine(argv[1], [&](std::string_view line) { width = std::max(width, line.size()); })) {
    std::perror(argv[1]);
    return 1;
  }
  int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::vector<char> buffer;
  buffer.reserve(kBuffer + width);
  bool failed = false;
  auto flush = [&] {
    if (!buffer.empty() &&
        write(out, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
      failed = true;
    buffer.clear();
  };
  // The line after a marker is the next entry's title and is text, whatever it holds.
  bool title_next = false;
  if (!ForEachLine(argv[1], [&](std::string_view line) {
        if (!title_next && IsMarker(line)) {
          title_next = true;
          return;
        }
        title_next = false;
        buffer.insert(buffer.end(), line.begin(), line.end());
        buffer.insert(buffer.end(), width - line.size(), ' ');
        if (buffer.size() >= kBuffer) flush();
      })) {
    std::perror(argv[1]);
    return 1;
  }
  flush();
  if (close(out) != 0 || failed) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
