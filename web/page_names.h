// The names of the entries' pages. A page is named after its entry, not
// its place in the database, so that inserting an entry moves no other
// page's address: the KeyText of the entry's first anchor, else its title,
// as a lower-case ASCII slug ("Sea map" gives "sea-map"). The PC's accented
// letters become their plain letters, every other run of signs one "-".
//
// When entries share a slug, the first in record order keeps it and each
// later one gets "-2", "-3", ...: the lowest number whose name is no
// entry's own slug and not yet given. Names of the site's own pages
// (index, all-entries) and the old numbered names (e00001) are never an
// entry's own slug: such an entry counts as a clash from the start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talemo {

// The slug of code page 437 text; "entry" when nothing of it is left.
std::string SlugOf(std::string_view text);

// The file names ("sea-map.html") of entries whose own slugs are `slugs`,
// in record order.
std::vector<std::string> PageNames(const std::vector<std::string>& slugs);

// "e00001.html" for entry 1: the names pages had before they were named.
std::string NumberedPageName(int entry);

}  // namespace talemo
