// Drawing of the builder's windows, boxes and title list.
#include "builder/build_screen.h"

#include <algorithm>

#include "database/records.h"
#include "dialog/file_notice.h"
#include "dialog/input_field.h"
#include "primitives/video_output.h"

namespace talemo {

// Sends what a build has to show either to the full screen or, in a scripted run, to report lines.
// The overloads taking a BuildRun test run.scripted and then pass its platform and screen to the
// drawing functions of the same name. ShowMeasuringBox must come before ShowLongest, which writes
// into the box already drawn. AskDescription does not test run.scripted, so its caller has to.
void DrawMainWindow(BuildRun& run) {
  if (!run.scripted) DrawMainWindow(run.pc, run.screen, run.text_name);
}

void ShowMessageBox(BuildRun& run, std::string_view text) {
  if (run.scripted) {
    Progress(run, text);
    return;
  }
  ShowMessageBox(run.pc, run.screen, text);
}

void ShowFileBox(BuildRun& run, std::string_view label, std::string_view extension) {
  if (run.scripted) {
    Progress(run, std::string(label) + " ", run.Shown(extension));
    return;
  }
  ShowMessageBox(run.pc, run.screen, std::string(label) + " " + run.name + std::string(extension));
}

void ShowMeasuringBox(BuildRun& run) {
  const std::string& label = run.messages[cre_msg::kMeasuring];
  if (run.scripted) {
    Progress(run, label + " ", run.shown_source);
    return;
  }
  int left = DrawCentredBox(run.pc, run.screen, static_cast<int>(label.size()) + 9);
  PrintAt(run.pc, label, 11, left + 2, run.screen.ask);
}

void ShowLongest(BuildRun& run, int64_t length) {
  if (run.scripted) return;
  const std::string& label = run.messages[cre_msg::kMeasuring];
  int width = static_cast<int>(label.size()) + 9;
  // Must give the same left edge as the box drawn by ShowMeasuringBox, since that one is not
  // stored. A label of 20 characters gives width 29, left 27 and the number at column 49, just
  // after the label.
  int left = 41 - width / 2;
  // Nothing is erased first: MeasureSource passes only growing lengths, so a new number covers the
  // old one.
  PrintAt(run.pc, " " + std::to_string(length), 11, left + 2 + static_cast<int>(label.size()),
          run.screen.ask);
}

void ShowTitle(BuildRun& run, std::string_view title) {
  if (!run.scripted) ShowTitle(run.pc, run.screen, title);
}

std::string AskDescription(BuildRun& run) {
  std::string title = run.messages[cre_msg::kDescriptionTitle].substr(0, 30);
  DrawWindow(run.pc, 10, 23, 12, 58, run.screen.ask, frame::kSolid, run.screen.ask, 0, title,
             run.screen.ask, /*shadow=*/1, kShadowAttribute, run.screen.cells);
  std::string text;
  int fill = 95, exit_code = 0;
  InputField(run.pc, 11, 25, run.screen.ask, text, index_layout::kDescriptionWidth, fill, exit_code,
             0);
  if (exit_code != 0) return {};
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  // "  Tax law " has start 2 and its last other character at 8, so 7 characters are kept.
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

void Progress(BuildRun& run, std::string_view line, std::string_view shown) {
  if (run.scripted) run.pc.Report("TAL_CRE: " + ReportText(line) + std::string(shown));
}

void ShowFailure(BuildRun& run, std::string_view problem) {
  run.pc.Report("TAL_CRE: " + std::string(problem));
  if (run.scripted) return;
  run.pc.speaker().Bell();
  // Only the box is cut to 72 characters; the report line above has the whole problem.
  ShowMessageBox(run.pc, run.screen, problem.substr(0, 72));
  while (run.pc.PollKey().empty()) {
  }
}

}  // namespace talemo
