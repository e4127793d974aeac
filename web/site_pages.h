// The pages of the site apart from their text lines: the frame of an
// entry page (with the search box, the theme switch and the key list), the
// index page with its title filter, the page of all entries, the pages
// that lead on from the old numbered names, the style sheets and the
// script. Every text passed in is already HTML (escaped); the pages fetch
// nothing from outside, work from file://, and read without JavaScript
// (only the filter, the search and the switch need it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialog/config_file.h"

namespace talemo {

inline constexpr std::string_view kIndexPage = "index.html";
inline constexpr std::string_view kAllEntriesPage = "all-entries.html";
inline constexpr std::string_view kStyleSheet = "talemo.css";
inline constexpr std::string_view kSiteScript = "talemo.js";
inline constexpr std::string_view kSiteIcon = "talemo-icon.svg";

// How the pages look: the default theme has a light/dark switch; the
// colours of TALEMO.CFG have none.
struct PageLook {
  bool theme_switch = true;
};

// An entry page up to its first text line, and after its last one.
// `entry` is 1 to pages.size(), `pages` the file names of all entries;
// `title` and `site_title` are HTML.
std::string EntryPageHead(int entry, const std::vector<std::string>& pages, std::string_view title,
                          std::string_view site_title, const PageLook& look);
std::string EntryPageFoot(int entry, const std::vector<std::string>& pages);

// The index page: `heading` (HTML) and the entries' titles (HTML) in
// record order, each a link to its page.
std::string IndexPageHtml(std::string_view heading, const std::vector<std::string>& titles,
                          const std::vector<std::string>& pages, const PageLook& look);

// The page of all entries, for printing and reading offline: its start,
// one entry's section (its lines' HTML, whose ids and links into the site
// are made its own by AllEntriesLines), its end.
std::string AllEntriesHead(std::string_view heading, const std::vector<std::string>& titles,
                           const std::vector<std::string>& pages, const PageLook& look);
std::string AllEntriesSection(const std::string& page, std::string_view title,
                              std::string_view lines_html);
std::string AllEntriesFoot();
// The HTML of an entry page's lines with every id and every link to an
// anchor of the site turned into ones of the page of all entries: the id
// "k-X" of page "p.html" becomes "p--k-X", the link "p.html#k-X" "#p--k-X".
std::string AllEntriesLines(std::string_view page, std::string_view lines_html);

// A page under an old numbered name that sends the reader on to `target`
// (with the address's #fragment); `title` is HTML.
std::string ForwardPageHtml(std::string_view title, const std::string& target);

// The style sheet. With `dos`, the viewer's colour pairs (list, list rows,
// current row, document text, links, selected link, found text, bottom
// bar, dialog) as CSS colours of the PC's 16-colour palette; else the
// default look.
std::string StyleSheetCss(const ConfigSettings& settings, bool dos);

// The script of every page (talemo.js), and the site's icon.
std::string SiteScript();
std::string SiteIcon();

}  // namespace talemo
