// The viewer's run state: everything TAL_OVL keeps from start-up to exit,
// shared by the list, the document window, links, help and printing. One
// Viewer lives on TalOvlMain's stack; every viewer routine takes it first.
//
// Field names. A variable that the viewer's routines name (in their state
// tables, or as a field of the parameter file) keeps that name exactly,
// capitals and all: Level, EntryCount, W, PageLines, ListColour. A reader
// of the routines finds each one under their name, and a capital says the
// name is theirs. Everything else is snake_case, named for what it holds: the variables the
// routines describe only in words (`mouse` for the mouse flag, `record` for the current record,
// `line_buffer`, `mark_row`), the services and tables this program keeps
// for them (`pc`, `params`, `messages`, `screens`, `cells`, the file
// handles), and whatever this program adds (the NAME=VALUE settings, the
// start topic, the history).
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/records.h"
#include "dialog/message_table.h"
#include "dialog/screen_stack.h"
#include "dialog/window.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "viewer/page_trail.h"
#include "viewer/screen_geometry.h"

namespace talemo {

// The start-up parameters of TALEMO.TMP, in the file's order: 26 numbers,
// then three text lines.
struct StartupParams {
  int AutoScrollSeconds = 0;
  int ListBorder = 0;
  int DocBorder = 0;
  int IdleMinutes = 0;
  int MouseScreenMask = 0;
  int MouseCursorMask = 0;
  int ListColour = 0;
  int EntryColour = 0;
  int CurrentColour = 0;
  int BarTextColour = 0;
  int ArrowColour = 0;
  int FrameColour = 0;
  int TextColour = 0;
  int DialogColour = 0;
  int ScrollFillColour = 0;
  int TitleMarkColour = 0;
  int LinkColour = 0;
  int SelectedLinkColour = 0;
  int PositionColour = 0;
  int GlyphColour = 0;
  int InfoColour = 0;
  int BarColour = 0;
  int NoteColour = 0;
  int DocColour = 0;
  int LinkOpenChar = 0;
  int LinkCloseChar = 0;
  std::string InfoLine1;
  std::string InfoLine2;
  std::string SaverCommand;
  // Lines of the form NAME=VALUE after the three texts; a file without
  // them leaves these defaults.
  bool sound = true;            // SOUND=OFF: no found and not-found signals
  std::string topic;            // TOPIC=: the entry to open at start
  int entry = 0;                // ENTRY=: the entry to open at start (0 for none)
  int line = 1;                 // LINE=: its line at the top of the first page
  std::string pick_title;       // PICK=: rows of PICK.LST to choose one from first
  std::string start_directory;  // START=: where relative export names go
  bool export_utf8 = false;     // CHARSET=UTF-8: the export is written in UTF-8
  bool export_lf = false;       // LINE_ENDS=LF: the export's lines end with LF alone
  bool fit_screen = false;      // SCREEN=FIT: the screen is the terminal's size
};

// Messages of TAL_OVL.MSG that the viewer uses by number.
namespace msg {
constexpr int kListHelpFirst = 1, kListHelpLast = 6;
constexpr int kDocHelpFirst = 7, kDocHelpLast = 15;
constexpr int kNestedHelpFirst = 11, kNestedHelpLast = 15;
constexpr int kHelpBottom = 16, kDocBar = 17, kListBar = 18, kOf = 19, kLinesLabel = 20,
              kSearchPrompt = 21, kAutoScrollLabel = 22, kExportPrompt = 23, kLevelWord = 24,
              kNestedTitle = 25, kFreeMemory = 26;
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

// Window levels: the screen stack's depth while a window is active. The
// screen the viewer found is saved below the list; the top-level document
// window opens over the list, nested windows over it up to kTopLevel.
constexpr int kListLevel = 2;
constexpr int kDocumentLevel = 3;
// The deepest window level; the per-level tables run from 0 to this.
constexpr int kTopLevel = 17;
constexpr int kLinksPerLevel = 100;
constexpr int kScreenStackSize = 20;

// The per-level, per-link and per-row tables, subscripted with the int
// numbers the routines count in (levels, link numbers, page rows), so that
// no call site converts a number to an unsigned size.
template <typename T, std::size_t N>
struct NumberedArray : std::array<T, N> {
  T& operator[](int number) {
    assert(number >= 0 && static_cast<std::size_t>(number) < N);
    return std::array<T, N>::operator[](static_cast<std::size_t>(number));
  }
  const T& operator[](int number) const {
    assert(number >= 0 && static_cast<std::size_t>(number) < N);
    return std::array<T, N>::operator[](static_cast<std::size_t>(number));
  }
};

// One link of a shown page (per level).
struct Link {
  int LinkRow = 0;     // page row, 1 to PageRows() (screen row - 1)
  int LinkColumn = 0;  // position of the open character in its line + 2
  std::string LinkText;
};

// Per-level tables of the document window (kDocumentLevel) and nested
// windows (the levels above it, up to kTopLevel).
struct LevelTable {
  int LinkCount = 0;
  int SelectedLink = 0;
  int WindowStart = 0;
  int32_t WindowFirst = 0;
  int WindowLineCount = 0;
  int WindowRows = 0;
  int WindowTop = 0;
  NumberedArray<Link, kLinksPerLevel + 1> Links{};  // 1 to 100 used
  std::string title_key;  // a nested window's key text, shown in its title
};

// One entry of the reading history: the entry's number and the document
// line at the top of its page when it was left.
struct HistoryEntry {
  int entry = 0;
  int line = 1;
  bool operator==(const HistoryEntry&) const = default;
};
constexpr int kHistorySize = 100;

struct Viewer {
  explicit Viewer(Platform& platform) : pc(platform) {}
  // Closes the files that are still open, also when the program ends
  // through pc.Exit.
  ~Viewer();
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  Platform& pc;

  // --- Start-up: command tail, parameter file, messages. ---
  std::string WorkName;   // stem of .NDX and .KEY; the text file's own name
  std::string ParamDir;   // prefix of TALEMO.TMP
  std::string ListTitle;  // title of the list window
  std::string HomeName;   // stem of the second index file for bookmarks
  StartupParams params;
  MessageTable messages{msg::kCount};

  // --- Screens. ---
  ScreenGeometry screen;        // R x C, the rows and columns of every window
  uint64_t screen_resizes = 0;  // the host's resizes when the screen was fitted
  int Level = 0;                // ScreenStack depth = active window level
  ScreenStack screens{kScreenStackSize};
  CellBuffer cells{};
  int mouse = 0;  // -1 when a mouse driver answered MouseReset, else 0

  // --- Open files (kNoHandle when not open). ---
  DosHandle index_file = kNoHandle;  // WorkName + ".NDX", records of 88
  DosHandle key_file = kNoHandle;    // WorkName + ".KEY", records of 46
  DosHandle text_file = kNoHandle;   // WorkName, lines of W bytes

  // --- Database shape. ---
  int EntryCount = 0;
  int KeyCount = 0;
  int W = 78;               // text-file line width
  std::string line_buffer;  // one text-file line, W characters
  IndexRecord record;       // the current record buffer (normally CurrentEntry's)

  // --- The list. ---
  int CurrentEntry = 1;
  int HighlightRow = 2;
  int32_t DocFirstLine = 0;
  int DocLineCount = 0;
  int FirstColumn = 1;
  int MarkColumn = 0;  // 0 = no mark to show
  std::string MarkText;
  std::string TitleSearchText;
  std::string FullTextSearchText;
  std::string DocSearchText;
  int LastFullTextHit = 0;
  int IdleCountdown = 0;
  int LastSecond = 0;

  // ======================================================================
  // Document window, links and nested windows, printing and export.
  // Owned by document_window.cpp and its neighbours; adjust freely there.
  // ======================================================================
  int PageBottom = 0;
  int32_t NextLine = 0;  // 0-based text-file line after those read
  int PageRows = 0;
  // 1 to PageRows() used
  NumberedArray<std::string, ScreenGeometry::kMostPageRows + 1> PageLines{};
  NumberedArray<std::string, ScreenGeometry::kMostPageRows + 1> NestedLines{};
  int mark_row = 2;  // the screen row of MarkText on the page
  int FoundLine = 0;
  NumberedArray<LevelTable, kTopLevel + 1> LevelTables{};
  bool CommandPending = false;
  std::string PendingCommand;
  std::string SearchKey;
  bool ExportToFile = false;
  int search_scan_code = 0;  // the key (F1 or F2) that started SearchDocument
  // The window line of the last hit in the nested window of the current
  // level (-1: none), where n and N go on from while it is on the page.
  int nested_hit = -1;
  // The anchor of a topic given at start: its window opens over the
  // document as soon as the document window is open.
  std::optional<KeyRecord> topic_anchor;
  // ======================================================================

  // --- Finding the way: all hits, what links here, the history. ---
  std::string hits_text;                // the text of the last all-hits window
  std::vector<HistoryEntry> history;    // newest first, at most kHistorySize
  bool history_write_reported = false;  // a failed write of NAME.HIS is said once a run
  // The pages followed since a document was opened from the list, the
  // history or the all-hits window.
  PageTrail page_trail;
};

}  // namespace talemo
