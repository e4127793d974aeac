// Whole screens kept as files under tests/golden/: the text of every row
// and the colour of every cell, compared whole, so that any change of a
// layout shows as a diff of the rows it touches. TALEMO_UPDATE_GOLDEN=1
// writes the files anew from the screens instead of comparing (for a
// change of a layout made on purpose; review the diff before committing).
//
// A file reads:
//   screen 80x25, border 03, cursor hidden     (or "cursor at ROW COLUMN")
//   text
//   01|...the row's 80 glyphs in UTF-8...|
//   colours
//   01 13 1F*78 13      (attributes in hex, "*N" for a run of N cells)
// The fill of an empty window (character 0) reads as a blank, as the
// screen shows it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/video_memory.h"

#ifndef TALEMO_GOLDEN_DIR
#error "the test target defines TALEMO_GOLDEN_DIR, the folder of the golden screens"
#endif

namespace talemo::testing_support {

inline std::string GoldenRowNumber(int row) {
  const std::string digits = std::to_string(row);
  return digits.size() < 2 ? "0" + digits : digits;
}

// The screen in the golden files' form.
inline std::string GoldenText(const VideoMemory& video) {
  const int rows = video.Rows();
  const int columns = video.Columns();
  char border[8];
  std::snprintf(border, sizeof border, "%02X", video.Border());
  std::string out = "screen " + std::to_string(columns) + "x" + std::to_string(rows) + ", border " +
                    border + ", cursor ";
  out += video.CursorVisible() ? "at " + GoldenRowNumber(video.CursorRow() + 1) + " " +
                                     GoldenRowNumber(video.CursorColumn() + 1)
                               : std::string("hidden");
  out += "\ntext\n";
  for (int r = 0; r < rows; ++r) {
    out += GoldenRowNumber(r + 1) + "|";
    for (int c = 0; c < columns; ++c) AppendUtf8(out, Cp437ToUnicode(video.Char(r, c)));
    out += "|\n";
  }
  out += "colours\n";
  for (int r = 0; r < rows; ++r) {
    out += GoldenRowNumber(r + 1);
    for (int c = 0; c < columns;) {
      const int attr = video.Attr(r, c);
      int run = 1;
      while (c + run < columns && video.Attr(r, c + run) == attr) ++run;
      char cell[16];
      std::snprintf(cell, sizeof cell, run == 1 ? " %02X" : " %02X*%d", attr, run);
      out += cell;
      c += run;
    }
    out += "\n";
  }
  return out;
}

inline std::vector<std::string> GoldenLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines that differ, each as the file has it and as the screen shows
// it; the sections' headers stay out, the row numbers say where.
inline std::string GoldenDiff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> want = GoldenLines(expected);
  const std::vector<std::string> got = GoldenLines(actual);
  std::string out;
  for (std::size_t k = 0; k < std::max(want.size(), got.size()); ++k) {
    const std::string w = k < want.size() ? want[k] : "(none)";
    const std::string g = k < got.size() ? got[k] : "(none)";
    if (w == g) continue;
    out += "- " + w + "\n+ " + g + "\n";
  }
  return out;
}

// Whether `screen` (from GoldenText, taken during the run) is the golden
// screen NAME; with TALEMO_UPDATE_GOLDEN=1 it becomes it.
inline ::testing::AssertionResult MatchesGolden(const std::string& screen,
                                                const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(TALEMO_GOLDEN_DIR) / (name + ".screen");
  if (screen.empty()) {
    return ::testing::AssertionFailure() << name << ": the run never reached the screen";
  }
  const char* update = std::getenv("TALEMO_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    // Through a fresh file and a rename: CTest may run the plain and the
    // fitted run of a case side by side, and both write the same bytes.
    const std::filesystem::path fresh =
        path.string() + ".new." + std::to_string(static_cast<long>(::getpid()));
    {
      std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
      out << screen;
      if (!out) return ::testing::AssertionFailure() << "cannot write " << fresh;
    }
    std::filesystem::rename(fresh, path);
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure()
           << "no golden screen " << path << "; TALEMO_UPDATE_GOLDEN=1 writes it";
  }
  std::ostringstream file;
  file << in.rdbuf();
  if (file.str() == screen) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the screen differs from " << path << " (- the file, + the screen):\n"
         << GoldenDiff(file.str(), screen)
         << "TALEMO_UPDATE_GOLDEN=1 rewrites the file when the change is meant";
}

}  // namespace talemo::testing_support
