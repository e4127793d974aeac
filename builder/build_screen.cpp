// Drawing of the builder's windows, boxes and title list.
#include "builder/build_screen.h"

#include <algorithm>

#include "database/records.h"
#include "dialog/file_notice.h"
#include "dialog/talinput.h"
#include "dialog/talinter.h"
#include "primitives/video.h"

namespace talemo {

namespace {

constexpr int kShadowAttribute = 8;
constexpr int kListTop = 4, kListBottom = 19, kListLeft = 7, kListWidth = 68;

// A box of rows 10 to 12, `width` wide, centred on column 41.
int DrawBox(BuildRun& run, int width) {
  int left = 41 - width / 2;
  std::string title;
  DrawWindow(run.pc, 10, left, 12, left + width - 1, run.ask, frame::kSolid, run.ask, 0, title,
             run.ask, 1, kShadowAttribute, run.cells);
  return left;
}

}  // namespace

void DrawMainWindow(BuildRun& run) {
  if (run.scripted) return;
  std::string title = run.text_name;
  DrawWindow(run.pc, 3, 6, 20, 75, run.dbw, frame::kSolid, run.dbw, 0, title, run.dbw, 1,
             kShadowAttribute, run.cells);
}

void ShowMessageBox(BuildRun& run, std::string_view text) {
  if (run.scripted) {
    Progress(run, text);
    return;
  }
  int left = DrawBox(run, static_cast<int>(text.size()) + 4);
  PrintAt(run.pc, text, 11, left + 2, run.ask);
}

void ShowMeasuringBox(BuildRun& run) {
  const std::string& label = run.messages[cre_msg::kMeasuring];
  if (run.scripted) {
    Progress(run, label + " " + run.source_name);
    return;
  }
  int left = DrawBox(run, static_cast<int>(label.size()) + 9);
  PrintAt(run.pc, label, 11, left + 2, run.ask);
}

void ShowLongest(BuildRun& run, int64_t length) {
  if (run.scripted) return;
  const std::string& label = run.messages[cre_msg::kMeasuring];
  int width = static_cast<int>(label.size()) + 9;
  int left = 41 - width / 2;
  PrintAt(run.pc, " " + std::to_string(length), 11, left + 2 + static_cast<int>(label.size()),
          run.ask);
}

void ShowTitle(BuildRun& run, std::string_view title) {
  if (run.scripted) return;
  ++run.display_row;
  if (run.display_row > kListBottom) {
    ScrollRegion(run.pc, kListTop, kListLeft, kListWidth, kListBottom - kListTop + 1, 1, run.com,
                 1, 0);
    run.display_row = kListBottom;
  }
  PrintAt(run.pc, FixedField(title, kListWidth), run.display_row, kListLeft, run.com);
}

std::string AskDescription(BuildRun& run) {
  std::string title = run.messages[cre_msg::kDescriptionTitle].substr(0, 30);
  DrawWindow(run.pc, 10, 23, 12, 58, run.ask, frame::kSolid, run.ask, 0, title, run.ask, 1,
             kShadowAttribute, run.cells);
  std::string text;
  int fill = 95, exit_code = 0;
  InputField(run.pc, 11, 25, run.ask, text, index_layout::kDescriptionWidth, fill, exit_code, 0);
  if (exit_code != 0) return {};
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

void Progress(BuildRun& run, std::string_view line) {
  if (run.scripted) run.pc.Report("TAL_CRE: " + ReportText(line));
}

void ShowFailure(BuildRun& run, std::string_view problem) {
  run.pc.Report("TAL_CRE: " + std::string(problem));
  if (run.scripted) return;
  run.pc.speaker().Bell();
  std::string text(problem.substr(0, 72));
  int left = DrawBox(run, static_cast<int>(text.size()) + 4);
  PrintAt(run.pc, text, 11, left + 2, run.ask);
  while (run.pc.PollKey().empty()) {
  }
}

}  // namespace talemo
