// Manual pages to entries: each page rendered by man's own formatter at 78
// columns in UTF-8, titled "name(section) - description"; its first name
// an anchor whose window is the whole page, each other name of its NAME
// line an anchor of a one-line window that links to it, and every
// "name(section)" of a page of the set a link.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "importer/import_report.h"
#include "importer/source_model.h"
#include "platform/platform.h"

namespace talemo {

// A page of the set: the file man renders and its name as the file gives
// it ("ls" and "1" for .../man1/ls.1.gz).
struct ManFile {
  std::string path;
  std::string name;
  std::string section;
};

// The name and section of a page file's name: "ls.1.gz" gives "ls" and
// "1", "CA.pl.1ssl.gz" gives "CA.pl" and "1ssl"; false for a name without
// a section.
[[nodiscard]] bool PageNameOf(const std::string& file_name, std::string* name,
                              std::string* section);

// The rendered page's NAME line: its names and its description.
struct NameLine {
  std::vector<std::string> names;
  std::string description;
};
// False when the rendering has no NAME section.
[[nodiscard]] bool ParseNameLine(const std::vector<std::string>& rendering, NameLine* name_line);

// Each "name(section)" of `line` that `anchors` knows (by its lookup
// text, to the anchor text), as a link, but for the anchor `own` (a page
// naming itself, as its header and footer do); the rest as text.
std::vector<Piece> LinkedReferences(const std::string& line,
                                    const std::unordered_map<std::string, std::string>& anchors,
                                    const std::string& own);

// The pages that the inputs name (page names, files, SECTION numbers),
// rendered `jobs` at once (0: one per processor), as entries appended to
// `entries`. False with `error` when man cannot be run at all or an input
// names no page.
[[nodiscard]] bool ImportManualPages(Platform& pc, const std::vector<std::string>& inputs, int jobs,
                                     AnchorNames& names, ImportReport& report,
                                     std::vector<SourceEntry>* entries, std::string* error);

}  // namespace talemo
