// Reporting the findings of the checker.
#include "builder/findings_report.h"

#include "builder/build_screen.h"
#include "database/file_primitives.h"
#include "dialog/file_notice.h"
#include "platform/dos_error.h"
#include "primitives/disk_tests.h"

namespace talemo {

std::vector<std::string> FindingLines(const BuildRun& run, const SourceCheck& check) {
  std::vector<std::string> lines;
  const std::string& source = run.shown_source;
  for (const Finding& f : check.findings())
    lines.push_back(source + ":" + std::to_string(f.line) + ": warning: " + ReportText(f.text) +
                    f.tail);
  lines.push_back("TAL_CRE: " + source + ": " + check.Summary());
  return lines;
}

namespace {

// False when the log could not be written whole. Written under a work
// name and renamed into place: a link planted at NAME.LOG is replaced, not
// written through, and a failed write leaves the old log.
bool WriteLog(BuildRun& run, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return ReplaceWholeFile(run.pc.files(), run.log_name, text) == 0;
}

}  // namespace

void ReportFindings(BuildRun& run, const SourceCheck& check) {
  std::vector<std::string> lines = FindingLines(run, check);
  if (run.scripted) {
    for (const std::string& line : lines) run.pc.Report(line);
    return;
  }
  // Notes count here too, so a source with notes but no warnings still gets a log.
  if (check.clean()) {
    if (FileExists(run.pc, run.log_name)) DeleteFile(run.pc, run.log_name);
    return;
  }
  lines.insert(lines.begin(), "TAL_CRE: configuration: " + ConfigurationFileWords(run.config_file));
  const bool logged = WriteLog(run, lines);
  if (check.warnings() == 0) return;  // notes alone are in the log
  std::string box = check.Summary();
  // Only the count stays: "3 warnings (2 dead links, 1 equal key)" becomes "3 warnings". With at
  // least one warning the summary has that " (".
  box = box.substr(0, box.find(" ("));
  box += logged ? ": see " + run.log_name : ": " + run.log_name + " cannot be written";
  DrawMainWindow(run);
  ShowMessageBox(run, box.substr(0, 72));
}

}  // namespace talemo
