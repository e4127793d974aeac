// The searches' texts and the mark of the last hit, which the list and the
// document windows show.
#pragma once

#include <string>

namespace talemo {

struct Searches {
  std::string TitleSearchText;
  std::string FullTextSearchText;
  std::string DocSearchText;
  int LastFullTextHit = 0;
  int FoundLine = 0;
  int MarkColumn = 0;  // 0 = no mark to show
  std::string MarkText;
  int mark_row = 2;  // the screen row of MarkText on the page
};

}  // namespace talemo
