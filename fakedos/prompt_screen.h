// FAKEDOS's screen output through the video services: characters in light
// grey on black at the cursor, teletype new lines that scroll the whole
// screen at the bottom row, and clearing. Rows and columns count from 0;
// the BIOS cursor is the only cursor.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video_memory.h"

namespace talemo::fakedos {

class PromptScreen {
 public:
  static constexpr uint8_t kAttribute = 0x07;

  explicit PromptScreen(VideoMemory& video) : video_(video) {}

  // One character at the cursor; the cursor moves right, past the last
  // column to the start of the next row, scrolling below the last row.
  void Write(uint8_t ch);
  void Write(std::string_view text);
  // Carriage return and line feed.
  void NewLine();
  // Blanks the whole screen; the cursor goes to 0,0.
  void Clear();
  // Writes one character elsewhere and leaves the cursor where it was.
  void PutAt(int row, int column, uint8_t ch);

  int Row() const { return video_.CursorRow(); }
  int Column() const { return video_.CursorColumn(); }
  void MoveTo(int row, int column) { video_.SetCursorPosition(row, column); }

 private:
  VideoMemory& video_;
};

}  // namespace talemo::fakedos
