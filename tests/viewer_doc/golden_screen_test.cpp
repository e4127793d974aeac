// Whole screens of a document and of the windows over it (a nested window,
// the export prompt, the all-hits, history and links-here windows, the pick
// window of the starter's topic), and a document at a fitted 132 x 43,
// each against its file in tests/golden/: every glyph and colour, so that
// a change of a layout shows as a diff of its rows.
#include "tests/common/golden_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "viewer_fixture.h"

namespace talemo::testing_viewer {
namespace {

std::string L(const std::string& text) { return std::string(1, kOpen) + text + kClose; }

struct GoldenCase {
  const char* name;  // the file tests/golden/NAME.screen
  // Start-up settings beyond the fixture's.
  std::vector<std::string> settings;
  // The host window's size, for SCREEN=FIT; 0 rows for the PC's.
  int rows = 0, columns = 0;
  // The keys that lead to the screen, after the viewer has started.
  std::function<void(HeadlessPc&)> keys;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenDocumentTest : public ViewerTest, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  // "Harbour" (45 lines) links to two windows of "Keys" (60 lines): "Sea
  // Map", five lines, and "Tides", thirty; "harbour" stands in three
  // entries, once far to the right of a line wider than the page.
  void WriteHarbour() {
    Entry harbour = NumberedEntry("Harbour", 45);
    harbour.lines[2 - 2] = "The harbour has a " + L("Sea Map") + " and a table of " + L("Tides");
    harbour.lines[3 - 2] = "A line without a link, then a long one:";
    harbour.lines[4 - 2] = std::string(70, '-') + " the harbour wall " + std::string(30, '-');
    harbour.lines[30 - 2] = "Far down, the harbour again";
    Entry keys = NumberedEntry("Keys", 60);
    keys.lines[10 - 2] = "The sea map: the harbour from above";
    Entry boats = NumberedEntry("Boats", 8);
    boats.lines[5 - 2] = "Boats leave the harbour at dawn";
    const std::vector<Entry> entries = {harbour, keys, boats, NumberedEntry("Weather", 3)};
    LayOut(entries);
    WriteDatabase(entries, {{"Sea Map", TextLine(2, 10), 5}, {"Tides", TextLine(2, 20), 30}});
  }
};

TEST_P(GoldenDocumentTest, TheScreenIsTheGoldenOne) {
  const GoldenCase& c = GetParam();
  WriteHarbour();
  if (!c.settings.empty()) WriteParams(2, c.settings);
  if (c.rows != 0) pc.SetHostScreenSize({c.rows, c.columns});
  std::ofstream("PICK.LST", std::ios::binary) << "HARBOUR: Harbour\r\nBOATS: Harbour\r\n";
  c.keys(pc);
  std::string screen;
  pc.Wait(kSettle).Then([&] { screen = testing_support::GoldenText(pc.video()); });
  RunViewer();
  EXPECT_TRUE(testing_support::MatchesGolden(screen, c.name));
}

// A document opened, its first link selected.
void OpenHarbour(HeadlessPc& pc) { pc.Keys("\r"); }
// The full-text search for "harbour" done.
void SearchHarbour(HeadlessPc& pc) { pc.Ext(scan::kF9).Keys("harbour\r").Wait(kSettle); }

INSTANTIATE_TEST_SUITE_P(
    Screens, GoldenDocumentTest,
    ::testing::Values(
        GoldenCase{"document", {}, 0, 0, OpenHarbour},
        GoldenCase{"document_scrolled",
                   {},
                   0,
                   0,
                   [](HeadlessPc& pc) { pc.Keys("\r").Ext(kPgDn).Ext(kDown).Ext(kRight); }},
        GoldenCase{"nested_window", {}, 0, 0, [](HeadlessPc& pc) { pc.Keys("\r\r"); }},
        GoldenCase{"nested_window_deeper",
                   {},
                   0,
                   0,
                   [](HeadlessPc& pc) { pc.Keys("\r").Ext(kRight).Keys("\r").Ext(kPgDn); }},
        GoldenCase{"export_prompt",
                   {},
                   0,
                   0,
                   [](HeadlessPc& pc) { pc.Keys("\r").Ext(kAltF).Keys("harbour.txt"); }},
        GoldenCase{"all_hits",
                   {},
                   0,
                   0,
                   [](HeadlessPc& pc) {
                     SearchHarbour(pc);
                     pc.Ext(scan::kF3).Wait(kSettle).Ext(kDown);
                   }},
        GoldenCase{"history",
                   {},
                   0,
                   0,
                   [](HeadlessPc& pc) {
                     pc.Keys("\r").Ext(kPgDn).Keys("\x1b").Ext(kDown).Ext(kDown).Keys("\r\x1b");
                     pc.Ext(scan::kF4);
                   }},
        GoldenCase{"links_here",
                   {},
                   0,
                   0,
                   [](HeadlessPc& pc) { pc.Ext(kDown).Keys("\r").Ext(scan::kF5); }},
        GoldenCase{"pick", {"PICK=Harbour"}, 0, 0, [](HeadlessPc& pc) { pc.Ext(kDown); }},
        GoldenCase{"nested_window_fit_132x43",
                   {"SCREEN=FIT"},
                   43,
                   132,
                   [](HeadlessPc& pc) { pc.Keys("\r").Ext(kRight).Keys("\r"); }}),
    [](const ::testing::TestParamInfo<GoldenCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace talemo::testing_viewer
