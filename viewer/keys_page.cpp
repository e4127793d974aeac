// The page of added keys in a choosing window.
#include "viewer/keys_page.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "viewer/added_messages.h"
#include "viewer/pick_window.h"
#include "viewer/reader_keys.h"

namespace talemo {
namespace {

// Builds the page that lists the added keys and shows it in a choosing window. The tables name the
// message lines for each reader window, and MakeKeysPage joins them into one run of rows under
// headings, noting where the calling window's section begins. ShowKeysPage brings that row into
// view, so the reader starts at the keys that work where he is but can move to the others.
constexpr int kListLines[] = {msg::kListMoves,   msg::kPages,       msg::kHalfPages,
                              msg::kListLast,    msg::kListSearch,  msg::kListSearchBack,
                              msg::kListAllHits, msg::kListHistory, msg::kKeysPageKey};
constexpr int kDocumentLines[] = {msg::kDocMoves,       msg::kPages,           msg::kHalfPages,
                                  msg::kDocSearch,      msg::kSearchBack,      msg::kDocLinks,
                                  msg::kFollowAsPage,   msg::kPageBackForward, msg::kDocLinksHere,
                                  msg::kDocHistoryBack, msg::kKeysPageKey};
constexpr int kNestedLines[] = {msg::kDocMoves,     msg::kPages,           msg::kHalfPages,
                                msg::kNestedSearch, msg::kSearchBack,      msg::kNestedLinks,
                                msg::kFollowAsPage, msg::kPageBackForward, msg::kNestedLinksHere,
                                msg::kKeysPageKey};

// The span does not own its lines; it points into the tables above, which last as long as the
// program.
struct Section {
  ReaderWindow window;
  int heading;
  std::span<const int> lines;
};

constexpr std::array<Section, 3> kSections = {{
    {ReaderWindow::kList, msg::kKeysInList, kListLines},
    {ReaderWindow::kDocument, msg::kKeysInDocument, kDocumentLines},
    {ReaderWindow::kNested, msg::kKeysInNested, kNestedLines},
}};

}  // namespace

KeysPage MakeKeysPage(const RunSettings& run, ReaderWindow window) {
  KeysPage page;
  for (const Section& section : kSections) {
    if (!page.rows.empty()) page.rows.emplace_back();
    page.rows.push_back(AddedMessage(run.messages, section.heading));
    // The heading has just been added, so the size is its row number counted from 1. The list's
    // heading is row 1 and its nine lines end at row 10; after the blank row 11 the document's
    // heading is row 12.
    if (section.window == window) page.section_row = static_cast<int>(page.rows.size());
    for (const int line : section.lines)
      page.rows.push_back("  " + AddedMessage(run.messages, line));
  }
  return page;
}

void ShowKeysPage(Platform& pc, const RunSettings& run, WindowStack& windows, ReaderWindow window,
                  const std::function<void()>& redraw_below) {
  PickWindow w;
  w.title = AddedMessage(run.messages, msg::kKeysPageTitle);
  KeysPage page = MakeKeysPage(run, window);
  // Only the rows are moved out of the page; section_row is still read below.
  w.rows = std::move(page.rows);
  w.list.count = static_cast<int>(w.rows.size());
  w.list.Show(page.section_row);
  OpenPickWindow(pc, run, windows, w);
  (void)RunPickWindow(pc, run, windows, w,
                      window == ReaderWindow::kList ? run.params.ListBorder : run.params.DocBorder,
                      redraw_below);
  ClosePickWindow(pc, windows);
}

}  // namespace talemo
