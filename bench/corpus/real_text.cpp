// Reading, cleaning and folding the installed text; laying out a source.
#include "bench/corpus/real_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTextDirectories[] = {"/usr/share/common-licenses", "/usr/share/doc"};
// Larger files are logs or data more often than documents.
constexpr uintmax_t kLargestFile = 4 << 20;

bool LooksLikeText(const std::string& bytes) {
  if (bytes.empty() || bytes.find('\0') != std::string::npos) return false;
  std::size_t odd = 0;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') ++odd;
  }
  return odd * 100 < bytes.size();
}

std::vector<fs::path> TextFiles() {
  std::vector<fs::path> files;
  for (const char* dir : kTextDirectories) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
      const fs::directory_entry& entry = *it;
      if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
      std::string ext = entry.path().extension().string();
      if (ext == ".gz" || ext == ".xz" || ext == ".bz2" || ext == ".zst" || ext == ".png" ||
          ext == ".gif" || ext == ".jpg" || ext == ".pdf" || ext == ".ico" || ext == ".svgz")
        continue;
      if (entry.file_size(error) > kLargestFile) continue;
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The byte length of the longest start of `line` that fits `width` and ends
// at a blank (or, without one in its second half, at a character's end).
std::size_t FoldPoint(const std::string& line, std::size_t width) {
  std::size_t blank = line.rfind(' ', width);
  if (blank != std::string::npos && blank >= width / 2) return blank + 1;
  std::size_t cut = width;
  // Not inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
  while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

void AddLines(const std::string& bytes, std::size_t width, std::vector<std::string>& lines) {
  std::string line;
  auto flush = [&] {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    while (line.size() > width) {
      std::size_t cut = FoldPoint(line, width);
      std::string head = line.substr(0, cut);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      lines.push_back(std::move(head));
      line.erase(0, cut);
    }
    lines.push_back(std::move(line));
    line.clear();
  };
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    switch (c) {
      case '\n': flush(); break;
      case '\r': break;
      case '\t': line.append(8 - line.size() % 8, ' '); break;
      case '[':
      case '{': line += '('; break;
      case ']':
      case '}': line += ')'; break;
      default: line += c < 0x20 ? ' ' : static_cast<char>(c);
    }
  }
  if (!line.empty()) flush();
}

}  // namespace

std::vector<std::string> RealTextLines(std::size_t width) {
  std::vector<std::string> lines;
  for (const fs::path& path : TextFiles()) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (LooksLikeText(bytes)) AddLines(bytes, width, lines);
  }
  return lines;
}

SourceShape ShapeForSize(uint64_t bytes) {
  SourceShape shape;
  // About 60 bytes a line; stay well under the 32767 entries a database holds.
  const uint64_t lines = bytes / 60;
  const uint64_t per_entry = lines / 20000;
  if (per_entry > static_cast<uint64_t>(shape.max_entry_lines + shape.min_entry_lines) / 2) {
    shape.min_entry_lines = static_cast<int>(per_entry / 2);
    shape.max_entry_lines = static_cast<int>(std::min<uint64_t>(per_entry * 3 / 2, 30000));
  }
  return shape;
}

bool WriteDatabaseSource(const std::string& path, uint64_t bytes, SourceShape shape) {
  const std::vector<std::string> text = RealTextLines(100);
  if (text.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  // The builder keeps at most 32767 keys; each closed window is one.
  const double lines = static_cast<double>(bytes) / 60.0 + 1.0;
  const double anchor_chance =
      std::min(0.03, static_cast<double>(std::min<int64_t>(shape.anchors, 20000)) / lines);
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> entry_lines(shape.min_entry_lines, shape.max_entry_lines);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::size_t next = 0;
  uint64_t written = 0;
  std::string buffer;
  auto emit = [&](const std::string& line) {
    buffer += line;
    buffer += "\r\n";
    written += line.size() + 2;
    if (buffer.size() >= (1 << 20)) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  };
  // Every window ends a few lines after its anchor, and links name only
  // anchors whose window has ended, so that each link reaches a key and
  // the build has nothing to warn about, as in a finished database.
  std::vector<std::string> keys;
  std::uniform_int_distribution<int> window_lines(3, 12);
  // `emit` counts what is written, so the loop ends once there is enough.
  int entry = 0;
  while (written < bytes) {
    ++entry;
    const std::string& first = text[next];
    emit("Entry " + std::to_string(entry) + ": " + first.substr(0, 60));
    next = (next + 1) % text.size();
    const int count = entry_lines(random);
    int window_end = 0;  // the line that closes the open window, 0 when none
    std::string open_anchor;
    for (int i = 1; i < count; ++i) {
      std::string line = text[next];
      next = (next + 1) % text.size();
      if (window_end == i) {
        line = "END of the window";
        keys.push_back(open_anchor);
        window_end = 0;
      } else if (window_end == 0 && i + 12 < count && chance(random) < anchor_chance) {
        open_anchor = "topic " + std::to_string(entry) + "." + std::to_string(i);
        line = "[" + open_anchor + "] " + line;
        window_end = i + window_lines(random);
      } else if (!keys.empty() && chance(random) < anchor_chance) {
        line = "{" + keys[random() % keys.size()] + "} " + line;
      }
      if (line.size() > 100) line.resize(100);
      emit(line);
    }
    emit("@#$");
  }
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  return static_cast<bool>(out);
}

}  // namespace bench
