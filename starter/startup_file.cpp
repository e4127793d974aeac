// Making the viewer's start-up parameter file.
#include "starter/startup_file.h"

#include <algorithm>

#include "dialog/colour_attributes.h"

namespace talemo {

StartupValues MakeStartupValues(const ConfigSettings& s, std::string_view description,
                                std::string_view database_name, int entry_count) {
  StartupValues v;
  auto& n = v.numbers;
  n[0] = std::max(s.SCROLL_SPEED, 1);  // AutoScrollSeconds
  n[1] = s.B_IDX;                      // ListBorder
  n[2] = s.B_DOC;                      // DocBorder
  n[3] = s.IDLE;                       // IdleMinutes
  n[4] = s.M_AND;                      // MouseScreenMask
  n[5] = s.M_OR;                       // MouseCursorMask
  n[6] = MakeAttr(s.F_IDX, s.B_IDX);   // ListColour
  n[7] = MakeAttr(s.F_TDX, s.B_TDX);   // EntryColour
  n[8] = MakeAttr(s.F_REV, s.B_REV);   // CurrentColour
  n[9] = MakeAttr(s.F_BOT, s.B_BOT);   // BarTextColour
  n[10] = MakeAttr(s.F_HIG, s.B_DOC);  // ArrowColour
  n[11] = MakeAttr(s.F_DOC, s.B_DOC);  // FrameColour: repaints the document frame
  n[12] = MakeAttr(s.F_DOC, s.B_DOC);  // TextColour
  n[13] = MakeAttr(s.F_ASK, s.B_ASK);  // DialogColour
  n[14] = MakeAttr(s.F_TDX, s.B_TDX);  // ScrollFillColour: the rows' own colour
  n[15] = MakeAttr(s.F_FND, s.B_IDX);  // TitleMarkColour
  n[16] = MakeAttr(s.F_HIG, s.B_DOC);  // LinkColour
  n[17] = MakeAttr(s.F_REV, s.B_REV);  // SelectedLinkColour
  n[18] = MakeAttr(s.F_COM, s.B_DOC);  // PositionColour
  n[19] = MakeAttr(s.F_FND, s.B_DOC);  // GlyphColour
  n[20] = MakeAttr(s.F_BOT, s.B_BOT);  // InfoColour
  n[21] = MakeAttr(s.F_BOT, s.B_BOT);  // BarColour
  n[22] = MakeAttr(s.F_ASK, s.B_ASK);  // NoteColour
  n[23] = MakeAttr(s.F_DOC, s.B_DOC);  // DocColour
  n[24] = s.SKD_LFT;                   // LinkOpenChar
  n[25] = s.SKD_RGT;                   // LinkCloseChar
  // Attributes are one byte; the file holds what the viewer uses as is.
  for (int i = 6; i < 24; ++i) n[static_cast<std::size_t>(i)] &= 0xFF;
  v.InfoLine1 = std::string(description);
  v.InfoLine2 = std::string(database_name) + ", " + std::to_string(entry_count) +
                (entry_count == 1 ? " entry" : " entries");
  v.SaverCommand = s.SAVER;
  v.sound = s.SOUND;
  v.export_utf8 = s.CHARSET == Charset::kUtf8;
  v.export_lf = s.LINE_ENDS == LineEnds::kLf;
  v.fit_screen = s.SCREEN_FIT;
  return v;
}

std::string FormatStartupFile(const StartupValues& v) {
  std::string out;
  for (std::size_t i = 0; i < v.numbers.size(); ++i) {
    out += std::to_string(v.numbers[i]);
    out += (i == 5 || i == 25) ? "\r\n" : ",";
  }
  // A text line may not hold a line end of its own: it would shift the
  // lines after it.
  auto put_line = [&out](std::string_view line) {
    for (char c : line) {
      if (c != '\r' && c != '\n') out.push_back(c);
    }
    out += "\r\n";
  };
  for (const std::string* line : {&v.InfoLine1, &v.InfoLine2, &v.SaverCommand}) put_line(*line);
  if (!v.sound) put_line("SOUND=OFF");
  if (!v.topic.empty()) put_line("TOPIC=" + v.topic);
  if (v.entry > 0) put_line("ENTRY=" + std::to_string(v.entry));
  if (v.line > 1) put_line("LINE=" + std::to_string(v.line));
  if (!v.pick_title.empty()) put_line("PICK=" + v.pick_title);
  if (!v.start_directory.empty()) put_line("START=" + v.start_directory);
  if (v.export_utf8) put_line("CHARSET=UTF-8");
  if (v.export_lf) put_line("LINE_ENDS=LF");
  if (v.fit_screen) put_line("SCREEN=FIT");
  return out;
}

}  // namespace talemo
