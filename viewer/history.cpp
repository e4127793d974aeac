// The reading history: reading and writing NAME.HIS.
#include "viewer/history.h"

#include <algorithm>
#include <charconv>

#include "authoring/database_name.h"
#include "database/record_files.h"
#include "dialog/file_notice.h"
#include "platform/dos_files.h"
#include "viewer/help.h"

namespace talemo {
namespace {

// A decimal number that is the whole of `text`, within 1 .. `most`.
bool ParseCount(std::string_view text, int most, int& value) {
  // The end pointer must reach the end of the text, so "12x" and "12 " fail, and so does a leading
  // blank or plus sign. "-3" parses but falls to the lower limit, while "007" counts as 7.
  if (text.empty() || text.size() > 5) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= most;
}

// The whole file is written under a work name of its own first, so that a
// full disk or a cut-off write leaves the old history as it was, and a link
// planted at the history's name is replaced, never written through.
bool WriteHistory(Platform& pc, const RunSettings& run, const FindingWindows& finding) {
  return ReplaceWholeFile(pc.files(), HistoryFileName(pc, run), FormatHistory(finding.history)) ==
         0;
}

}  // namespace

std::string HistoryFileName(Platform& pc, const RunSettings& run) {
  const std::string stem = run.HomeName.empty() ? run.WorkName : run.HomeName;
  // Beside the index, under its own spelling: DB-70ee... for DB-70ee....NDX,
  // DB for DB.NDX whatever the letters the name came with.
  std::string index;
  FileFacts facts;
  if (pc.files().Inspect(stem + ".NDX", &facts) != 0 ||
      pc.files().HostPath(stem + ".NDX", &index) != 0 || index.size() <= 4)
    return stem + ".HIS";
  const std::size_t cut = stem.find_last_of("\\/:");
  const std::string directory = cut == std::string::npos ? std::string() : stem.substr(0, cut + 1);
  const std::string file = index.substr(index.find_last_of('/') + 1);
  return directory + file.substr(0, file.size() - 4) + ".HIS";
}

std::vector<HistoryEntry> ParseHistory(std::string_view content, int entry_count,
                                       int* damaged_line) {
  std::vector<HistoryEntry> history;
  if (damaged_line != nullptr) *damaged_line = 0;
  int lines = 0;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lines;
    const std::size_t blank = line.find(' ');
    HistoryEntry h;
    if (lines > kHistorySize || blank == std::string_view::npos ||
        !ParseCount(line.substr(0, blank), entry_count, h.entry) ||
        !ParseCount(line.substr(blank + 1), kMaxEntryLines, h.line)) {
      if (damaged_line != nullptr) *damaged_line = lines;
      return {};
    }
    // A file written by hand may name an entry twice: the newest counts.
    if (std::find_if(history.begin(), history.end(),
                     [&](const HistoryEntry& e) { return e.entry == h.entry; }) == history.end()) {
      history.push_back(h);
    }
  }
  return history;
}

std::string FormatHistory(const std::vector<HistoryEntry>& history) {
  std::string text;
  for (const HistoryEntry& h : history) {
    text += std::to_string(h.entry) + " " + std::to_string(h.line) + "\r\n";
  }
  return text;
}

void LoadHistory(Platform& pc, const RunSettings& run, int entry_count, FindingWindows& finding) {
  // No more than a whole history can be: a longer file, or a device that
  // gives bytes without end, is no history.
  constexpr std::size_t kMostBytes = kHistorySize * std::string_view("32767 32767\r\n").size();
  const std::string name = HistoryFileName(pc, run);
  std::string content;
  bool cut = false;
  const int error = ReadSmallFile(pc.files(), name, kMostBytes, &content, &cut);
  int damaged = 0;
  finding.history = error != 0 || cut ? std::vector<HistoryEntry>{}
                                      : ParseHistory(content, entry_count, &damaged);
  if (error != 0 || (!cut && damaged == 0)) return;
  // The next document read writes the history anew: the reader is told
  // which file, and where, lost what it held.
  std::string shown;
  if (pc.files().HostPath(name, &shown) != 0) shown = name;
  const std::string too_long =
      "more than " + std::to_string(kHistorySize) + " lines; the history starts anew";
  const std::string what = damaged > kHistorySize
                               ? too_long
                               : "no history line (an entry from 1 to " +
                                     std::to_string(entry_count) + " and a line from 1 to " +
                                     std::to_string(kMaxEntryLines) + "); the history starts anew";
  pc.Report(cut ? ShownPath(shown) + ": warning: " + too_long
                : LineWarning(ShownPath(shown), damaged, what));
}

void RememberDocument(Platform& pc, const RunSettings& run, WindowStack& windows,
                      const ViewerDatabase& db, FindingWindows& finding, int entry, int line) {
  if (entry < 1 || entry > db.EntryCount) return;
  std::erase_if(finding.history, [&](const HistoryEntry& h) { return h.entry == entry; });
  finding.history.insert(finding.history.begin(),
                         HistoryEntry{entry, std::clamp(line, 1, kMaxEntryLines)});
  if (finding.history.size() > kHistorySize) finding.history.resize(kHistorySize);
  if (!WriteHistory(pc, run, finding) && !finding.history_write_reported) {
    finding.history_write_reported = true;
    ShowNotice(pc, run, windows, run.messages[msg::kCannotWrite], HistoryFileName(pc, run));
  }
}

}  // namespace talemo
