// The built-in English of the added messages, in the file's order.
#include "viewer/added_messages.h"

#include <array>
#include <cassert>
#include <string_view>

namespace talemo {
namespace {

// Supplies the text of an added message: the message table's line when it is not empty, else the
// built-in English from this array. The array is indexed by message number less msg::kFirstAdded,
// so its order must follow the message numbers. Its size comes from the same constants: one text
// too many does not compile, and one too few leaves the last element empty, which the
// static_assert catches. Two texts in swapped places pass both checks.
constexpr std::array<std::string_view, msg::kCount - msg::kFirstAdded + 1> kEnglish = {
    "Keys added to the viewer",
    "In the list",
    "In a document",
    "In a window opened from a link",
    "q as Esc   j e as Down   k y as Up   g < as Home   G as End",
    "Space f Ctrl-F as PgDn    b Ctrl-B as PgUp",
    "d Ctrl-D  half a page down    u Ctrl-U  half a page up",
    ">  the last entry        the mouse wheel  three lines a notch",
    "/  search all documents (F9)    n  the next document (F10)",
    "?  search all documents backwards    N  the previous document",
    "F3  the entries with hits of the last search (F9), and how many",
    "F4  the history: the documents read, newest first, at their line",
    "h  this page (Esc closes it)",
    "q as Esc   j e as Down   k y as Up   g < as Home   G > as End",
    "/  search (F1)    n  the next hit (F2)    the wheel  three lines",
    "?  search backwards    N  the previous hit",
    "]  the next link    [  the previous link, anywhere in the document",
    "o  open the selected link as a page, in place of the windows",
    "l Alt-Left  back to the page before    L Alt-Right  forward again",
    "F5  the links that lead to this document",
    "Backspace  back to the history, in a document opened from it (F4)",
    "/  search this window (F1)    n  the next hit (F2)",
    "]  the next link    [  the previous link, anywhere in this window",
    "F5  the links that lead to the entry that holds this window",
    "Deepest window",
    "No window opens above this one: o opens the link as a page",
    "All hits",
    "F3 lists the hits of a search of all documents: search with F9 first",
    "F3 All hits  F4 History",
    "F5 Links here",
};
// Every added message has its English: a text left out would leave the
// last one empty.
static_assert(!kEnglish.back().empty());

}  // namespace

// `n` must lie from msg::kFirstAdded to msg::kCount; the assert checks this only in builds without
// NDEBUG.
std::string AddedMessage(const MessageTable& messages, int n) {
  assert(n >= msg::kFirstAdded && n <= msg::kCount);
  const std::string& text = messages[n];
  if (!text.empty()) return text;
  // msg::kFirstAdded gives index 0 and msg::kCount the last element. The subtraction comes before
  // the cast, so a number below the range would become a huge index.
  return std::string(kEnglish[static_cast<std::size_t>(n - msg::kFirstAdded)]);
}

}  // namespace talemo
