// The missing-file notice and the screen clear it starts with.
#include "dialog/file_notice.h"

#include <string>

#include "platform/cp437.h"
#include "primitives/adapter_cursor.h"
#include "primitives/video_output.h"

namespace talemo {

void ClearScreen(Platform& pc) {
  VideoMemory& video = pc.video();
  // By the video BIOS convention a scroll of 0 lines blanks the whole window; its corners count
  // from 0, hence the last row and column less 1.
  video.ScrollUp(/*lines=*/0, /*attribute=*/7, /*top=*/0, /*left=*/0, video.Rows() - 1,
                 video.Columns() - 1);
  pc.video().SetCursorPosition(0, 0);
}

void ShowMissingFileNotice(Platform& pc, std::string_view file_name, std::string_view problem) {
  // Clearing has to come first, as it would wipe the notice and send the cursor home.
  ClearScreen(pc);
  pc.speaker().Bell();
  std::string notice(file_name);
  notice += " ?";
  // Row and column count from 1 here, unlike in SetCursorPosition above.
  PrintAt(pc, notice, 1, 1, 7);
  CursorAt(pc, 2, 1);
  if (!pc.Interactive()) pc.Report(ReportText(file_name) + ": " + std::string(problem));
}

std::string ReportText(std::string_view bytes) { return Cp437ToUtf8(bytes); }

std::string LineWarning(std::string_view file, int line, std::string_view what) {
  return std::string(file) + ":" + std::to_string(line) + ": warning: " + std::string(what);
}

}  // namespace talemo
