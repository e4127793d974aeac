// What links here (F5 in a document window): the window over a small
// database, opening a linking place, and the places computed for every
// entry of the shipped guide against the links counted from its source.
#include "viewer/links_here.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "finding_fixture.h"
#include "viewer/startup.h"
#include "viewer/viewer_files.h"

namespace talemo::testing_viewer {
namespace {

std::string L(const std::string& text) { return std::string(1, kOpen) + text + kClose; }

std::string PlaceRow(const std::string& title, const std::string& link) {
  std::string row = title;
  row.resize(38, ' ');
  return row + "  " + link;
}

class LinksHereTest : public FindingTest {};

TEST_F(LinksHereTest, ListsEveryLinkIntoTheEntryAndOpensTheOneChosen) {
  Entry target = NumberedEntry("Target", 25);
  target.lines[3 - 2] = "The sea map is here";
  target.lines[5 - 2] = "Itself: " + L("Sea Map");
  Entry from = NumberedEntry("From", 30);
  from.lines[2 - 2] = "see " + L("Sea Map") + " and " + L("sea map");
  from.lines[4 - 2] = L("Other") + " is elsewhere";
  from.lines[25 - 2] = L("Seamap") + " once more, and " + L("Nowhere");
  Entry other = NumberedEntry("Other", 5);
  other.lines[3 - 2] = L("Sea Map");
  const std::vector<Entry> entries = {target, from, other, NumberedEntry("Lonely", 3)};
  LayOut(entries);
  WriteDatabase(entries, {{"Sea Map", TextLine(1, 3), 4}, {"Other", TextLine(3, 2), 3}});
  pc.Keys("\r").Ext(scan::kF5).Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_EQ(PickTitle(), "Links to Target");
    EXPECT_EQ(PickRows(),
              (std::vector<std::string>{PlaceRow("Target", "Sea Map"), PlaceRow("From", "Sea Map"),
                                        PlaceRow("From", "sea map"), PlaceRow("From", "Seamap"),
                                        PlaceRow("Other", "Sea Map")}));
    EXPECT_EQ(PickFooter(), "5 links");
  });
  // Esc goes back to the document as it was.
  pc.Keys("\x1b").Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_EQ(TopLine(), 1);
  });
  // Enter opens the linking entry's document at the link's line, with that
  // link selected.
  pc.Ext(scan::kF5).Ext(kDown).Ext(kDown).Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_EQ(TopLine(), 2);
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "see " + L("Sea Map") + " and " + L("sea map"));
    EXPECT_EQ(AttrAt(2, 21), colour::kSelectedLink);
    EXPECT_EQ(AttrAt(2, 7), colour::kLink);
  });
  // That document's Esc goes to the list, now at its entry.
  pc.Keys("\x1b").Wait(kSettle).Then([&] { EXPECT_EQ(Cells(1, 4, 7), "   2"); });
  // An entry without anchors: nothing links there.
  pc.Ext(kDown).Ext(kDown).Keys("\r").Ext(scan::kF5).Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_TRUE(PickRows().empty());
    EXPECT_EQ(PickFooter(), "no link leads here");
  });
  // A right click closes the window too.
  pc.Click(10, 40, MouseDriver::kRight).Wait(kSettle).Then([&] { EXPECT_FALSE(PickShown()); });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

// --- The shipped guide, counted from its source. ---

// A key as the builder forms an anchor's and the viewer a link's: blanks
// outside double quotes dropped, a to z in capitals.
std::string KeyForm(const std::string& text) {
  std::string key;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) continue;
    key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  }
  return key;
}

using Place = std::tuple<int, int, std::string>;  // linking entry, document line, link text

struct Counted {
  std::map<std::string, std::vector<int>> anchors;  // KeyText -> entries of its KeyRecords
  std::vector<std::tuple<int, int, std::string, std::string>> links;  // entry, line, text, key
};

// Entries, anchors (with the window rules of the source: a window-end line
// closes the open window, a new anchor first drops it) and links of the
// guide's source, with its configured characters.
Counted CountSource(const std::string& source) {
  const std::string window_end(3, '\xC4');
  Counted counted;
  std::optional<std::pair<std::string, int>> open;
  int entry = 1, line_in_entry = 0;
  std::istringstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string lead = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    if (lead.rfind("@#$", 0) == 0) {
      ++entry;
      line_in_entry = 0;
      continue;
    }
    ++line_in_entry;
    const bool ends_window = lead.rfind(window_end, 0) == 0;
    if (open && ends_window) {
      counted.anchors[open->first].push_back(open->second);
      open.reset();
    }
    const auto s = line.find('\x10');
    const auto e = s == std::string::npos ? s : line.find('\x11', s + 1);
    if (e != std::string::npos) {
      std::string key = KeyForm(line.substr(s + 1, e - s - 1)).substr(0, 40);
      key.erase(key.find_last_not_of(' ') + 1);
      open = {key, entry};
      if (ends_window) {
        counted.anchors[open->first].push_back(open->second);
        open.reset();
      }
    }
    for (std::size_t p = 0;;) {
      const auto a = line.find(kOpen, p);
      if (a == std::string::npos) break;
      const auto b = line.find(kClose, a + 1);
      if (b == std::string::npos) break;
      const std::string text = line.substr(a + 1, b - a - 1);
      counted.links.emplace_back(entry, line_in_entry, text, KeyForm(text));
      p = a + 1;
    }
  }
  if (open) counted.anchors[open->first].push_back(open->second);
  return counted;
}

TEST(LinksHereGuideTest, EveryEntryOfTheShippedGuideMatchesItsSource) {
  namespace fs = std::filesystem;
  testing_support::ScratchDirectory dir;
  const fs::path guide = TALEMO_GUIDE_DIR;
  fs::copy_file(guide / "TALEMO.NDX", "TALEMO.NDX");
  fs::copy_file(guide / "TALEMO.KEY", "TALEMO.KEY");
  fs::copy_file(guide / "TALEMO.DB", "TALEMO");
  std::ifstream in(guide / "TALEMO.UPD", std::ios::binary);
  std::ostringstream source;
  source << in.rdbuf();
  const Counted counted = CountSource(source.str());

  HeadlessPc pc;
  Viewer v(pc);
  v.run.WorkName = "TALEMO";
  v.run.params.LinkOpenChar = 174;
  v.run.params.LinkCloseChar = 175;
  int checked = 0;
  pc.Run([&](Platform&) {
    OpenDatabase(v.pc, v.run, v.db);
    int records = 0;
    for (const auto& [key, entries] : counted.anchors) records += static_cast<int>(entries.size());
    EXPECT_EQ(records, v.db.KeyCount) << "the source's anchors are not the key file's";
    const std::vector<IndexRecord> index = ReadIndexRecords(v.pc, v.db, 1, v.db.EntryCount);
    for (int x = 1; x <= v.db.EntryCount; ++x) {
      // A KeyText of two records leads to one of them only; its links are
      // left out on both sides.
      std::vector<Place> expected, found;
      for (const auto& [e, line, text, key] : counted.links) {
        const auto anchor = counted.anchors.find(key);
        if (anchor != counted.anchors.end() && anchor->second == std::vector<int>{x}) {
          expected.emplace_back(e, line, text);
        }
      }
      const IndexRecord& r = index[static_cast<std::size_t>(x - 1)];
      for (const LinkPlace& place : LinksHere(v.pc, v.run, v.db, r.FirstLine, r.LineCount)) {
        const auto anchor = counted.anchors.find(KeyForm(place.text));
        if (anchor != counted.anchors.end() && anchor->second.size() > 1) continue;
        found.emplace_back(place.entry, place.doc_line, place.text);
      }
      EXPECT_EQ(found, expected) << "entry " << x << " " << r.Title;
      checked += static_cast<int>(expected.size());
    }
    return 0;
  });
  // The guide links a great deal; a count of nothing would prove nothing.
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace talemo::testing_viewer
