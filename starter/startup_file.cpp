// Making the viewer's start-up parameter file.
#include "starter/startup_file.h"

#include <algorithm>

#include "dialog/colour_attributes.h"

namespace talemo {

// Maps the colour and option settings to viewer values; the caller, ViewInWorkDirectory, then adds
// topic, entry, line, pick title and start directory before FormatStartupFile writes them out.
StartupParams MakeStartupParams(const ConfigSettings& s, std::string_view description,
                                std::string_view database_name, int entry_count) {
  StartupParams v;
  // A setting of 0 or less becomes 1, so the viewer gets at least one second.
  v.AutoScrollSeconds = std::max(s.SCROLL_SPEED, 1);
  // Borders take the bare background colour number, not an attribute made by attr.
  v.ListBorder = s.B_IDX;
  v.DocBorder = s.B_DOC;
  v.IdleMinutes = s.IDLE;
  v.MouseScreenMask = s.M_AND;
  v.MouseCursorMask = s.M_OR;
  // Attributes are one byte; the file holds what the viewer uses as is.
  auto attr = [](int foreground, int background) {
    // The mask drops bits above the low byte: 0x11F would become 0x1F.
    return MakeAttr(foreground, background) & 0xFF;
  };
  v.ListColour = attr(s.F_IDX, s.B_IDX);
  v.EntryColour = attr(s.F_TDX, s.B_TDX);
  v.CurrentColour = attr(s.F_REV, s.B_REV);
  v.BarTextColour = attr(s.F_BOT, s.B_BOT);
  v.ArrowColour = attr(s.F_HIG, s.B_DOC);
  v.FrameColour = attr(s.F_DOC, s.B_DOC);  // repaints the document frame
  v.TextColour = attr(s.F_DOC, s.B_DOC);
  v.DialogColour = attr(s.F_ASK, s.B_ASK);
  v.ScrollFillColour = attr(s.F_TDX, s.B_TDX);  // the rows' own colour
  // Same foreground as GlyphColour, but on the list's background instead of the document's.
  v.TitleMarkColour = attr(s.F_FND, s.B_IDX);
  v.LinkColour = attr(s.F_HIG, s.B_DOC);
  v.SelectedLinkColour = attr(s.F_REV, s.B_REV);
  v.PositionColour = attr(s.F_COM, s.B_DOC);
  v.GlyphColour = attr(s.F_FND, s.B_DOC);
  v.InfoColour = attr(s.F_BOT, s.B_BOT);
  v.BarColour = attr(s.F_BOT, s.B_BOT);
  v.NoteColour = attr(s.F_ASK, s.B_ASK);
  v.DocColour = attr(s.F_DOC, s.B_DOC);
  v.LinkOpenChar = s.SKD_LFT;
  v.LinkCloseChar = s.SKD_RGT;
  v.InfoLine1 = std::string(description);
  // For example "GUIDE, 1 entry", but "GUIDE, 0 entries".
  v.InfoLine2 = std::string(database_name) + ", " + std::to_string(entry_count) +
                (entry_count == 1 ? " entry" : " entries");
  v.SaverCommand = s.SAVER;
  // ViewInWorkDirectory may still turn on SCREEN_FIT here for --fit.
  v.settings = LineSettings(s);
  return v;
}

}  // namespace talemo
