// FAKEDOS's screen output.
#include "fakedos/prompt_screen.h"

namespace talemo::fakedos {

void PromptScreen::Write(uint8_t ch) {
  video_.WriteCharAttr(ch, kAttribute, 1);
  // The character write leaves the cursor in place, so it is advanced here; after the last column,
  // NewLine wraps it and scrolls if needed.
  if (Column() + 1 >= VideoMemory::kColumns) {
    NewLine();
  } else {
    MoveTo(Row(), Column() + 1);
  }
}

void PromptScreen::Write(std::string_view text) {
  for (char c : text) Write(static_cast<uint8_t>(c));
}

void PromptScreen::NewLine() {
  video_.Teletype('\r');
  video_.Teletype('\n');
}

void PromptScreen::Clear() {
  // A count of 0 blanks the whole window instead of scrolling it by lines.
  video_.ScrollUp(0, kAttribute, 0, 0, VideoMemory::kRows - 1, VideoMemory::kColumns - 1);
  MoveTo(0, 0);
}

void PromptScreen::PutAt(int row, int column, uint8_t ch) {
  // Writing happens at the one BIOS cursor, so its position is saved and put back.
  int r = Row(), c = Column();
  MoveTo(row, column);
  video_.WriteCharAttr(ch, kAttribute, 1);
  MoveTo(r, c);
}

}  // namespace talemo::fakedos
