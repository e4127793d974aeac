// TAL_IMP's tests: a work directory with the builder's files, the import
// run on the headless PC (Markdown needs no program) or on a batch PC
// whose reports are kept (manual pages need the real man), and the
// builder's check of what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "importer/source_model.h"
#include "importer/tal_imp.h"
#include "platform/terminal/batch_pc.h"
#include "tests/builder/builder_fixture.h"

namespace talemo {
// For gtest's messages.
inline void PrintTo(const Piece& piece, std::ostream* out) {
  const char* kinds[] = {"text", "anchor", "link"};
  *out << kinds[static_cast<int>(piece.kind)] << " \"" << piece.text << "\"";
}
}  // namespace talemo

namespace talemo::testing_support {

// Host services, man included, with the reports kept for the test.
class KeptReportsPc : public BatchPc {
 public:
  KeptReportsPc() : BatchPc("TAL_IMP") {}
  void Report(std::string_view line) override { reports.emplace_back(line); }
  std::vector<std::string> reports;
};

class ImporterTest : public BuilderTest {
 protected:
  int Import(const std::vector<std::string>& args) {
    std::optional<int> status = pc.Run([&](Platform& p) { return TalImpMain(p, args); });
    EXPECT_TRUE(status.has_value()) << "TAL_IMP waited for input";
    return status.value_or(-1);
  }
  // With the real man: the reports go to `kept`.
  int ImportWithMan(const std::vector<std::string>& args) {
    kept.reports.clear();
    return RunProgram(kept, [&](Platform& p) { return TalImpMain(p, args); });
  }
  // The lines that run said, for a failure's message.
  std::string KeptReports() const {
    std::string lines;
    for (const std::string& line : kept.reports) lines += line + "\n";
    return lines;
  }
  // TAL_CRE --check of `name`: its warning lines (none when clean).
  std::vector<std::string> CheckWarnings(const std::string& name) {
    pc.ClearReports();
    const int status = Build({"--check", name});
    std::vector<std::string> warnings;
    for (const std::string& line : pc.Reports())
      if (line.find(": warning: ") != std::string::npos) warnings.push_back(line);
    EXPECT_TRUE(status == 0 || !warnings.empty()) << AllReports();
    return warnings;
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> warnings;
    for (const std::string& line : pc.Reports())
      if (line.find(": warning: ") != std::string::npos) warnings.push_back(line);
    return warnings;
  }
  static std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static bool HasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : LinesOf(text))
      if (l == line) return true;
    return false;
  }

  KeptReportsPc kept;
};

}  // namespace talemo::testing_support
