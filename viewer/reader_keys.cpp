// The tables of the keys of less, man and info, and the mouse wheel's keys,
// for the list and the document windows.
#include "viewer/reader_keys.h"

#include <array>
#include <cstdlib>

#include "platform/keyboard.h"

namespace talemo {
namespace {

using A = ReaderAction;

// Extended keystroke texts as the keyboard gives them: 0, then the scan code.
constexpr char kPgDnText[] = {0, scan::kPgDn}, kPgUpText[] = {0, scan::kPgUp},
               kDownText[] = {0, scan::kDown}, kUpText[] = {0, scan::kUp},
               kHomeText[] = {0, scan::kHome}, kEndText[] = {0, scan::kEnd},
               kF1Text[] = {0, scan::kF1}, kF2Text[] = {0, scan::kF2}, kF9Text[] = {0, scan::kF9},
               kF10Text[] = {0, scan::kF10}, kAltLeftText[] = {0, static_cast<char>(155)},
               kAltRightText[] = {0, static_cast<char>(157)};
// The length is given outright because the first byte is 0: a view built from the bare pointer
// would end there and be empty. The view points into the array, so the array must outlive it, as
// the constants above do.
constexpr std::string_view Ext(const char (&text)[2]) { return {text, 2}; }

// Ctrl-B, Ctrl-D, Ctrl-F and Ctrl-U as the keyboard gives them.
constexpr std::string_view kEscKey = "\x1b", kCtrlB = "\x02", kCtrlD = "\x04", kCtrlF = "\x06",
                           kCtrlU = "\x15";

// Puts b's rows after a's at compile time, so the window's table starts with the shared moves: 17
// + 6 = 23 rows for the list, 17 + 13 = 30 for a document. A key in both parts would be found in
// a's row only.
template <std::size_t N, std::size_t M>
constexpr std::array<ReaderKeyRow, N + M> Join(const std::array<ReaderKeyRow, N>& a,
                                               const std::array<ReaderKeyRow, M>& b) {
  std::array<ReaderKeyRow, N + M> joined{};
  for (std::size_t i = 0; i < N; ++i) joined[i] = a[i];
  for (std::size_t i = 0; i < M; ++i) joined[N + i] = b[i];
  return joined;
}

// The moves that every window shares: the keys of less and man for the
// window's own scrolling keys, and half a page.
constexpr std::array<ReaderKeyRow, 17> kMoves = {{
    {"q", A::kAlias, kEscKey},
    {" ", A::kAlias, Ext(kPgDnText)},
    {"f", A::kAlias, Ext(kPgDnText)},
    {kCtrlF, A::kAlias, Ext(kPgDnText)},
    {"b", A::kAlias, Ext(kPgUpText)},
    {kCtrlB, A::kAlias, Ext(kPgUpText)},
    {"j", A::kAlias, Ext(kDownText)},
    {"e", A::kAlias, Ext(kDownText)},
    {"k", A::kAlias, Ext(kUpText)},
    {"y", A::kAlias, Ext(kUpText)},
    {"g", A::kAlias, Ext(kHomeText)},
    {"<", A::kAlias, Ext(kHomeText)},
    {"G", A::kAlias, Ext(kEndText)},
    {"d", A::kHalfPageDown, {}},
    {kCtrlD, A::kHalfPageDown, {}},
    {"u", A::kHalfPageUp, {}},
    {kCtrlU, A::kHalfPageUp, {}},
}};

// The > key is not among the shared moves because it differs by window: here it has an action of
// its own, in a document it stands for End. The search keys differ too, F9 and F10 here against F1
// and F2 there.
constexpr auto kListKeys = Join(kMoves, std::array<ReaderKeyRow, 6>{{
                                            {">", A::kLast, {}},
                                            {"/", A::kAlias, Ext(kF9Text)},
                                            {"n", A::kAlias, Ext(kF10Text)},
                                            {"?", A::kSearchBackwards, {}},
                                            {"N", A::kPreviousHit, {}},
                                            {"h", A::kKeysPage, {}},
                                        }});

// The top-level document and the nested windows take the same keys; a
// nested window's moves and searches act on its own lines.
constexpr auto kDocumentKeys = Join(kMoves, std::array<ReaderKeyRow, 13>{{
                                                {">", A::kAlias, Ext(kEndText)},
                                                {"/", A::kAlias, Ext(kF1Text)},
                                                {"n", A::kAlias, Ext(kF2Text)},
                                                {"?", A::kSearchBackwards, {}},
                                                {"N", A::kPreviousHit, {}},
                                                {"]", A::kNextLinkAnywhere, {}},
                                                {"[", A::kPreviousLinkAnywhere, {}},
                                                {"o", A::kFollowAsPage, {}},
                                                {"l", A::kPageBack, {}},
                                                {Ext(kAltLeftText), A::kPageBack, {}},
                                                {"L", A::kPageForward, {}},
                                                {Ext(kAltRightText), A::kPageForward, {}},
                                                {"h", A::kKeysPage, {}},
                                            }});
// A copy of the whole table, so a row added to the document's keys reaches nested windows as well.
constexpr auto kNestedKeys = kDocumentKeys;

// Compares length and bytes, so case counts: "n" and "N" are different rows. The result points
// into a constant table and stays valid; nullptr means that the window has no such added key.
const ReaderKeyRow* RowOf(const std::string& key, ReaderWindow window) {
  for (const ReaderKeyRow& row : ReaderKeyTable(window)) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

}  // namespace

std::span<const ReaderKeyRow> ReaderKeyTable(ReaderWindow window) {
  switch (window) {
    case ReaderWindow::kList: return kListKeys;
    case ReaderWindow::kDocument: return kDocumentKeys;
    case ReaderWindow::kNested: return kNestedKeys;
  }
  // Reached only by a value outside the enumeration; with no rows, RowOf finds nothing and the key
  // passes unchanged.
  return {};
}

// Never answers kList, even below kDocumentLevel, so the list has to name its own table.
ReaderWindow DocumentReaderWindow(const WindowStack& windows) {
  return windows.Level() > kDocumentLevel ? ReaderWindow::kNested : ReaderWindow::kDocument;
}

std::string ReaderKey(const std::string& key, ReaderWindow window) {
  const ReaderKeyRow* row = RowOf(key, window);
  // Rows with another action have an empty `own`; returning that would lose the key. So "d" comes
  // back as "d", while "j" becomes the two bytes of Down.
  if (row == nullptr || row->action != A::kAlias) return key;
  return std::string(row->own);
}

// Needs the key as typed to report kAlias: once ReaderKey has turned "j" into Down, no row matches
// and the answer is kNone. Keys with other actions give the same answer before and after
// ReaderKey.
ReaderAction ReaderActionOf(const std::string& key, ReaderWindow window) {
  const ReaderKeyRow* row = RowOf(key, window);
  return row == nullptr ? A::kNone : row->action;
}

// Zero notches give Up, which does no harm because WheelPresses then gives 0 presses. For -2
// notches the pair is Up and 3 * 2 = 6.
int WheelKey(int notches) { return notches > 0 ? scan::kDown : scan::kUp; }
int WheelPresses(int notches) { return kWheelLines * std::abs(notches); }

}  // namespace talemo
