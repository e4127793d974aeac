// What the starter does with the shelf as a whole: list it (TALEMO --shelf),
// find titles across it (TALEMO -k), and find the entries a topic names in
// each of its databases (TALEMO TOPIC when no database has that name).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "authoring/shelf.h"
#include "platform/platform.h"

namespace talemo {

// One line a database of the shelf on standard output: name, description,
// entries, size, packed or not, directory; a hidden one says what hides
// it. Returns the exit status (0).
int ListShelf(Platform& pc);

// How well a title (in capitals) matches the words (in capitals, not
// empty): 0 the whole title is the words, 1 the title starts with them,
// 2 each word is a word of the title, 3 each is a part of it; -1 when a
// word is not in the title at all.
int TitleRank(std::string_view title, const std::vector<std::string>& words);

// TALEMO -k: every entry of the shelf whose title holds each of `words`
// (letters compared in capitals), one line each, "NAME:ENTRY: title",
// best matches first (TitleRank), then in the order of the shelf and of
// the entries. Exit status 0 when one was found, else 1.
int FindTitles(Platform& pc, const std::vector<std::string>& words);

// TALEMO -K: every line of the shelf's documents that holds `text` (in
// the PC's characters) as the viewer's full-text search finds it, one line
// each, "NAME:ENTRY:LINE: the line", LINE counted from 1 in the entry; with
// `count`, one line an entry that holds it, "NAME:ENTRY: HITS title", as
// F3 counts them. A packed database is read through the unpack cache.
// Exit status 0 when something was found, else 1.
int FindText(Platform& pc, std::string_view text, bool count);

// An entry that a topic names.
struct TopicMatch {
  ShelfDatabase database;
  int entry = 0;
  std::string title;  // trimmed, in the PC's characters
};

// The entry that `topic` (in the PC's characters) names in each database
// of `shelf` by the viewer's topic rule, in the order of the shelf.
std::vector<TopicMatch> TopicOnShelf(Platform& pc, const std::vector<ShelfDatabase>& shelf,
                                     std::string_view topic);

}  // namespace talemo
