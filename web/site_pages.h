// The pages of the site apart from their text lines: the frame of an
// entry page, the index page with its title filter, and the style sheet
// with the colours of TALEMO.CFG. Every text passed in is already HTML
// (escaped); the pages fetch nothing from outside and work from file://.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialog/config_file.h"

namespace talemo {

inline constexpr std::string_view kIndexPage = "index.html";
inline constexpr std::string_view kStyleSheet = "talemo.css";

// "e00001.html" for entry 1.
std::string EntryPageName(int entry);

// An entry page up to its first text line, and after its last one.
// `entry` is 1 to `entries`; `title` and `site_title` are HTML.
std::string EntryPageHead(int entry, int entries, std::string_view title,
                          std::string_view site_title);
std::string EntryPageFoot(int entry, int entries);

// The index page: `heading` (HTML) and the entries' titles (HTML) in
// record order, each a link to its page.
std::string IndexPageHtml(std::string_view heading, const std::vector<std::string>& titles);

// The style sheet: the viewer's colour pairs (list, list rows, current row,
// document text, links, selected link, found text, bottom bar, dialog) as
// CSS colours of the PC's 16-colour palette.
std::string StyleSheetCss(const ConfigSettings& settings);

}  // namespace talemo
