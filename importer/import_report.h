// What an import says and counts: warnings naming the input's file and
// line, and the totals of its closing line.
#pragma once

#include <string>

#include "authoring/database_name.h"
#include "importer/source_model.h"
#include "platform/platform.h"

namespace talemo {

struct ImportReport {
  explicit ImportReport(Platform& platform) : pc(platform) {}
  // What a warning quotes of the input is shown as safely as its place.
  void Warn(const Origin& origin, const std::string& what) {
    pc.Report(ShownPath(PlaceOf(origin) + ": warning: " + what));
    ++warnings;
  }
  Platform& pc;
  int warnings = 0;
  int links = 0;             // links made
  int titles_shortened = 0;  // titles cut to fit the index's 78 characters
};

// `title` cut at a word to fit the index's 78 characters, with "..." after
// it; counted in `report` when cut.
std::string IndexTitle(const std::string& title, ImportReport& report);

}  // namespace talemo
