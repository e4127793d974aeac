// The run's settings: what the command tail, TALEMO.TMP and TAL_OVL.MSG
// give the viewer at start, read by every window and changed by none
// after start-up.
#pragma once

#include <string>

#include "dialog/message_table.h"
#include "dialog/startup_file.h"

namespace talemo {

// Messages of TAL_OVL.MSG that the viewer uses by number.
namespace msg {
constexpr int kListHelpFirst = 1, kListHelpLast = 6;
constexpr int kDocHelpFirst = 7, kDocHelpLast = 15;
constexpr int kNestedHelpFirst = 11, kNestedHelpLast = 15;
constexpr int kHelpBottom = 16, kDocBar = 17, kListBar = 18, kOf = 19, kLinesLabel = 20,
              kSearchPrompt = 21, kAutoScrollLabel = 22, kExportPrompt = 23, kLevelWord = 24,
              kNestedTitle = 25, kFreeMemory = 26;
// A file the viewer could not write (a bookmark, the history, an export or
// print file): its name follows in the notice.
constexpr int kCannotWrite = 27;
// The keys of less and man, on the help screen's one free line (the
// information box's middle row); a message file without it shows none.
constexpr int kReaderKeys = 29;
constexpr int kReaderKeysWidth = 50;
// The messages of the keys added since then, appended to the file; a file
// without them (of 30 lines) gets built-in English (added_messages.h).
constexpr int kFirstAdded = 31;
constexpr int kKeysPageTitle = 31, kKeysInList = 32, kKeysInDocument = 33, kKeysInNested = 34;
// The page of added keys, window by window.
constexpr int kListMoves = 35, kPages = 36, kHalfPages = 37, kListLast = 38, kListSearch = 39,
              kListSearchBack = 40, kListAllHits = 41, kListHistory = 42, kKeysPageKey = 43,
              kDocMoves = 44, kDocSearch = 45, kSearchBack = 46, kDocLinks = 47, kFollowAsPage = 48,
              kPageBackForward = 49, kDocLinksHere = 50, kDocHistoryBack = 51, kNestedSearch = 52,
              kNestedLinks = 53, kNestedLinksHere = 54;
// Notices: the deepest window reached, F3 before a search.
constexpr int kDeepestTitle = 55, kDeepestText = 56, kAllHitsTitle = 57, kAllHitsNeedsSearch = 58;
// The finding keys named in the bottom bars of screens wider than 80
// columns: fields two blanks apart, each starting with its key.
constexpr int kListFindingBar = 59, kDocFindingBar = 60;
constexpr int kCount = 60;
// Help boxes are this wide; longer help lines are cut after the list is drawn.
constexpr int kHelpWidth = 68;
}  // namespace msg

struct RunSettings {
  std::string WorkName;   // stem of .NDX and .KEY; the text file's own name
  std::string ParamDir;   // prefix of TALEMO.TMP
  std::string ListTitle;  // title of the list window
  std::string HomeName;   // stem of the second index file for bookmarks
  StartupParams params;
  MessageTable messages{msg::kCount};
};

}  // namespace talemo
