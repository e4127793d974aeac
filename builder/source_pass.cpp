// The rules of the second pass, one source line at a time.
#include "builder/source_pass.h"

#include "builder/output_files.h"
#include "builder/source_check.h"
#include "builder/source_reader.h"

namespace talemo {

namespace {

// The column of `code` from `from` on; npos for a code that is no byte.
std::size_t FindCode(std::string_view line, int code, std::size_t from) {
  if (code < 0 || code > 255 || from > line.size()) return std::string_view::npos;
  return line.find(static_cast<char>(code), from);
}

}  // namespace

inline bool SourcePass::BeginsWindowEnd(std::string_view line) const {
  std::string_view text = WithoutLeadingSpaces(line);
  const std::string& end = syntax_.window_end;
  // Most lines differ in their first character: no comparison call then.
  if (!end.empty() && (text.empty() || text[0] != end[0])) return false;
  return text.starts_with(end);
}

SourcePass::SourcePass(const SourceSyntax& syntax, int64_t source_lines, bool last_is_marker,
                       PassSink sink, SourceCheck* check)
    : syntax_(syntax),
      source_lines_(source_lines),
      last_is_marker_(last_is_marker),
      sink_(std::move(sink)),
      check_(check) {}

bool SourcePass::Refuse(std::string message) {
  error_ = std::move(message);
  return false;
}

// The scan step; inline with its cheap tests, as it runs for every text
// line, and most lines hold neither an anchor nor a link.
inline void SourcePass::ScanStep(std::string_view line, std::size_t anchor_open_at,
                                 std::size_t link_open_at) {
  // Every search starts at column 1: starting after the previous line's
  // opening character would miss anchors and links further left.
  anchor_on_line_ = false;
  if (anchor_open_at != std::string_view::npos) AnchorOpening(line, anchor_open_at);
  if (!link_seen_ && link_open_at != std::string_view::npos &&
      FindCode(line, syntax_.link_close, link_open_at + 1) != std::string_view::npos)
    link_seen_ = true;
}

void SourcePass::AnchorOpening(std::string_view line, std::size_t p) {
  std::size_t q = FindCode(line, syntax_.anchor_close, p + 1);
  if (q == std::string_view::npos) return;
  // The window still open is dropped by this anchor (window rule 3).
  if (window_counter_ != 0 && check_)
    check_->AnchorDropped(anchor_physical_, anchor_text_, physical_);
  anchor_text_ = std::string(line.substr(p + 1, q - p - 1));
  anchor_physical_ = physical_;
  line_after_anchor_ = last_line_ + 1;
  anchor_on_line_ = true;
  if (!anchor_seen_) first_anchor_line_ = physical_;
  ++anchors_;
  anchor_seen_ = true;
}

void SourcePass::OutsideWindow(std::string_view line) {
  // With "@#$" every entry ends windows, and an empty WDW_END begins
  // every line: neither cuts a window by mistake.
  const std::string& end = syntax_.window_end;
  if (end.empty() || end == kEntryMarker || !BeginsWindowEnd(line)) return;
  ++window_end_lines_;
  // Once an anchor was seen, only a window-end line closes a window and
  // leaves none open: this one follows it with no anchor between.
  if (anchor_seen_) check_->WindowEndClosingNothing(physical_);
}

// The window step; its tests inline, the closing apart.
inline bool SourcePass::WindowStep(std::string_view line, bool text_line, bool further_line) {
  // A window still open when the source ends is written by the source-end
  // rule even when no key was written before: a source whose only anchor
  // has no window-end line after it keeps its key.
  if (text_line && anchor_on_line_) window_counter_ = 1;
  if (window_counter_ == 0) {
    if (check_ && text_line) OutsideWindow(line);
    return true;
  }
  ++window_counter_;
  if (further_line && !BeginsWindowEnd(line)) return true;
  if (check_ && text_line && further_line) ++window_end_lines_;
  return CloseWindow(text_line, further_line);
}

bool SourcePass::Line(std::string_view line) {
  return Line(line, FindCode(line, syntax_.anchor_open, 0), FindCode(line, syntax_.link_open, 0),
              true);
}

inline bool SourcePass::Line(std::string_view line, std::size_t anchor_open_at,
                             std::size_t link_open_at, bool marked) {
  ++physical_;
  if (physical_ > source_lines_ || ended_by_marker_)
    return Refuse("the source file grew while it was being built (line " +
                  std::to_string(physical_) + ")");
  if (first_line_) {
    first_line_ = false;
    title_ = std::string(WithoutLeadingSpaces(line));
    title_physical_ = physical_;
    first_line_number_ = 1;
  }
  if (title_next_) {
    // The line after a marker begins the next entry, whatever it holds.
    title_next_ = false;
    title_ = std::string(WithoutLeadingSpaces(line));
    title_physical_ = physical_;
    first_line_number_ = last_line_ + 1;
    line_count_ = 0;
    return TextLine(line, anchor_open_at, link_open_at, marked);
  }
  if (IsEntryMarker(line)) return Marker(line);
  return TextLine(line, anchor_open_at, link_open_at, marked);
}

bool SourcePass::LinesOf(SourceReader& reader, int64_t width, int64_t* longer_line) {
  reader.Watch(0, syntax_.anchor_open);
  reader.Watch(1, syntax_.link_open);
  // The closing characters only matter to the checker, which looks
  // closer at a line only when one of the four is on it.
  reader.Watch(2, check_ ? syntax_.anchor_close : -1);
  reader.Watch(3, check_ ? syntax_.link_close : -1);
  constexpr std::size_t npos = std::string_view::npos;
  std::string_view line;
  int64_t length = 0;
  while (reader.Next(line, length)) {
    if (length > width) {
      *longer_line = physical_ + 1;
      return false;
    }
    const std::size_t anchor_open_at = reader.Watched(0);
    const std::size_t link_open_at = check_ || !link_seen_ ? reader.Watched(1) : npos;
    const bool marked = check_ && (anchor_open_at != npos || link_open_at != npos ||
                                   reader.Watched(2) != npos || reader.Watched(3) != npos);
    // One link anywhere is all the pass itself needs to know of links.
    if (!Line(line, anchor_open_at, link_seen_ ? npos : link_open_at, marked)) return false;
  }
  return true;
}

bool SourcePass::Marker(std::string_view line) {
  bool further_line = physical_ < source_lines_;
  if (!AppendEntry()) return false;
  if (syntax_.window_end == kEntryMarker && further_line && !WindowStep(line, false, true))
    return false;
  if (!further_line) {
    ended_by_marker_ = true;
    return true;
  }
  title_next_ = true;
  return true;
}

inline bool SourcePass::TextLine(std::string_view line, std::size_t anchor_open_at,
                                 std::size_t link_open_at, bool marked) {
  ++last_line_;
  ++line_count_;
  if (line_count_ > kMaxEntryLines)
    return Refuse("the entry that begins at line " + std::to_string(title_physical_) +
                  " has more than " + std::to_string(kMaxEntryLines) + " lines (line " +
                  std::to_string(physical_) + ")");
  if (sink_.text_lines && !sink_.text_lines->WriteLine(line)) return false;
  if (check_) check_->TextLine(physical_, line, marked);
  // A final marker line is read as if it were not there, so the text line
  // before it is the source's last.
  bool further_line =
      !(physical_ >= source_lines_ || (physical_ == source_lines_ - 1 && last_is_marker_));
  ScanStep(line, anchor_open_at, link_open_at);
  return WindowStep(line, true, further_line);
}

bool SourcePass::CloseWindow(bool text_line, bool further_line) {
  key_written_ = true;
  int64_t window_lines = window_counter_ - 2;
  if (text_line && !further_line && window_counter_ < 23) window_lines = window_counter_ - 1;
  if (window_lines > INT16_MAX) {
    // WindowLines has 16 bits; the viewer shows the window's first lines.
    if (check_)
      check_->Warn(anchor_physical_, FindingKind::kWindowCapped,
                   "the window of the anchor \"" + anchor_text_ + "\" has " +
                       std::to_string(window_lines) + " lines; it is cut to " +
                       std::to_string(INT16_MAX));
    window_lines = INT16_MAX;
  }
  if (keys_ >= kMaxKeyRecords)
    return Refuse("more than " + std::to_string(kMaxKeyRecords) + " keys (the anchor at line " +
                  std::to_string(anchor_physical_) + ")");
  ++keys_;
  KeyRecord key;
  key.KeyText = FormKeyText(anchor_text_);
  if (check_) {
    if (FormLookupText(anchor_text_).size() > key_layout::kKeyTextWidth)
      check_->Warn(anchor_physical_, FindingKind::kTextCut,
                   "the key of the anchor \"" + anchor_text_ + "\" is cut to " +
                       std::to_string(key_layout::kKeyTextWidth) +
                       " characters: a link reaches it only by these");
    check_->KeyWritten(anchor_physical_, anchor_text_, key.KeyText);
  }
  key.LineAfterAnchor = static_cast<int32_t>(line_after_anchor_);
  key.WindowLines = static_cast<int16_t>(window_lines);
  if (!sink_.add_key(key)) return false;
  window_counter_ = 0;
  line_after_anchor_ = 0;
  anchor_text_.clear();
  return true;
}

bool SourcePass::AppendEntry() {
  if (entries_ >= kMaxEntries)
    return Refuse("more than " + std::to_string(kMaxEntries) +
                  " entries (the entry that begins at line " + std::to_string(title_physical_) +
                  ")");
  ++entries_;
  if (check_) {
    check_->TitleLine(title_physical_, title_);
    if (title_.empty())
      check_->Warn(title_physical_, FindingKind::kEmptyTitle,
                   "the entry that begins here has an empty title: the list shows an empty line");
    else if (title_.size() > index_layout::kTitleWidth)
      check_->Warn(title_physical_, FindingKind::kTextCut,
                   "the title is cut to " + std::to_string(index_layout::kTitleWidth) +
                       " characters in the list");
  }
  sink_.show_title(title_);
  IndexRecord record;
  record.Title = title_;
  record.FirstLine = static_cast<int32_t>(first_line_number_);
  record.LineCount = static_cast<int16_t>(line_count_);
  record.Bookmark = 1;
  record.Reserved = 0;
  return sink_.append_entry(record);
}

bool SourcePass::End() {
  if (physical_ != source_lines_)
    return Refuse("the source file shrank while it was being built (" + std::to_string(physical_) +
                  " of " + std::to_string(source_lines_) + " lines)");
  if (physical_ == 0 || ended_by_marker_) return true;
  return AppendEntry();
}

}  // namespace talemo
