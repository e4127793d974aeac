// The second pass over the source: entries and their IndexRecords, the
// text lines, and the scan and window steps that find anchors and links and
// turn each anchor's window into a KeyRecord. The pass is told the source's
// line count and whether its last line is an entry marker (both from the
// measuring pass), so that it knows, at each line, whether the source has a
// further line in the sense of the window rules, without reading ahead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "database/records.h"

namespace talemo {

// The source syntax of the configuration.
struct SourceSyntax {
  int anchor_open = 0, anchor_close = 0;  // TKD_LFT, TKD_RGT (character codes)
  int link_open = 0, link_close = 0;      // SKD_LFT, SKD_RGT
  std::string window_end;                 // WDW_END
};

class OutputFiles;
class SourceReader;
class SourceCheck;

// What the pass hands on; each returns false when its file failed (the
// pass then stops; the sink knows what went wrong). The text lines go
// straight to the output files, without a call through a function object
// for each line; without output files (a check alone) they go nowhere.
struct PassSink {
  OutputFiles* text_lines = nullptr;
  std::function<bool(const IndexRecord&)> append_entry;
  std::function<bool(const KeyRecord&)> add_key;
  std::function<void(std::string_view title)> show_title;
};

class SourcePass {
 public:
  // `check`, when given, hears of every line, anchor and key, and is told
  // what a rule dropped, cut or capped.
  SourcePass(const SourceSyntax& syntax, int64_t source_lines, bool last_is_marker, PassSink sink,
             SourceCheck* check = nullptr);
  // Feeds the next source line (at most 999 bytes). False when the build
  // must stop: a limit of the formats (see error) or a failed file (error
  // empty).
  [[nodiscard]] bool Line(std::string_view line);
  // Feeds every line that `reader` gives, in one loop with the line rules
  // (so that they are compiled together). False as Line, or with
  // `longer_line` set to the number of a line longer than `width`: the
  // source changed after it was measured.
  [[nodiscard]] bool LinesOf(SourceReader& reader, int64_t width, int64_t* longer_line);
  // After the last line.
  [[nodiscard]] bool End();

  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] bool anchor_seen() const { return anchor_seen_; }
  [[nodiscard]] bool link_seen() const { return link_seen_; }
  [[nodiscard]] bool key_written() const { return key_written_; }
  [[nodiscard]] int64_t text_lines() const { return last_line_; }
  [[nodiscard]] int32_t entries() const { return entries_; }
  [[nodiscard]] int32_t keys() const { return keys_; }
  // With a checker: the text lines that begin with the WDW_END text, the
  // anchors, and the first anchor's source line (0 for none).
  [[nodiscard]] int64_t window_end_lines() const { return window_end_lines_; }
  [[nodiscard]] int64_t anchors() const { return anchors_; }
  [[nodiscard]] int64_t first_anchor_line() const { return first_anchor_line_; }

 private:
  // Line, told the columns of the first TKD_LFT and SKD_LFT of the line
  // (npos for none), which the reader finds ahead over many lines at once,
  // and whether the line may hold any anchor or link character at all.
  bool Line(std::string_view line, std::size_t anchor_open_at, std::size_t link_open_at,
            bool marked);
  bool Marker(std::string_view line);
  bool TextLine(std::string_view line, std::size_t anchor_open_at, std::size_t link_open_at,
                bool marked);
  void ScanStep(std::string_view line, std::size_t anchor_open_at, std::size_t link_open_at);
  void AnchorOpening(std::string_view line, std::size_t p);
  bool WindowStep(std::string_view line, bool text_line, bool further_line);
  bool CloseWindow(bool text_line, bool further_line);
  // A text line while no window is open: is it a window-end line that
  // closes nothing?
  void OutsideWindow(std::string_view line);
  bool AppendEntry();
  // The line, without its leading spaces, begins with the WDW_END text.
  [[nodiscard]] bool BeginsWindowEnd(std::string_view line) const;
  bool Refuse(std::string message);

  SourceSyntax syntax_;
  int64_t source_lines_;
  bool last_is_marker_;
  PassSink sink_;
  SourceCheck* check_;

  int64_t physical_ = 0;     // number of the source line being handled
  bool first_line_ = true;   // the next line is the source's first
  bool title_next_ = false;  // the next line follows a marker line
  bool ended_by_marker_ = false;

  // The current entry.
  std::string title_;
  int64_t title_physical_ = 0;
  int64_t first_line_number_ = 1;
  int64_t line_count_ = 0;

  // The open window.
  std::string anchor_text_;
  int64_t anchor_physical_ = 0;
  int64_t line_after_anchor_ = 0;
  int64_t window_counter_ = 0;  // c: 0 = no window open
  bool anchor_on_line_ = false;

  int64_t last_line_ = 0;  // text lines written
  int32_t entries_ = 0;
  int32_t keys_ = 0;
  bool anchor_seen_ = false, link_seen_ = false, key_written_ = false;
  int64_t window_end_lines_ = 0, anchors_ = 0, first_anchor_line_ = 0;
  std::string error_;
};

// The line without its leading spaces (code 32 only). Inline, like the
// marker test: both run on every source line.
inline std::string_view WithoutLeadingSpaces(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  return line.substr(start);
}
// True for an entry marker: "@#$" after the line's leading spaces.
inline bool IsEntryMarker(std::string_view line) {
  return WithoutLeadingSpaces(line).starts_with(kEntryMarker);
}

}  // namespace talemo
