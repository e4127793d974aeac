// A plain check of a written web site, without a browser: every page is
// well-formed (known elements, properly nested and closed, attributes
// quoted, only known character references, valid UTF-8 without control
// characters), every id is unique on its page, and every href points to a
// file of the site and, with a fragment, to an id on that page.
#pragma once

#include <string>
#include <vector>

namespace talemo::web_testing {

struct SiteCheck {
  int pages = 0;
  int hrefs = 0;
  std::vector<std::string> faults;  // "PAGE: what is wrong"
};

SiteCheck CheckSite(const std::string& directory);

}  // namespace talemo::web_testing
