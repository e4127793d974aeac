// Whole screens of the list and of what opens from it (the help screens of
// the list and of a document, the search prompt, the page of added keys),
// each against its file in tests/golden/: every glyph and colour, so that
// a change of a layout shows as a diff of its rows.
#include "tests/common/golden_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/viewer_list/list_fixture.h"

namespace talemo::testing_list {
namespace {

struct GoldenCase {
  const char* name;  // the file tests/golden/NAME.screen
  // The keys that lead to the screen, after the viewer has started.
  std::function<void(HeadlessPc&)> keys;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenListTest : public ListTest, public ::testing::WithParamInterface<GoldenCase> {};

// 30 entries of 25 lines, every third title long enough to be cut; the
// third entry current.
TEST_P(GoldenListTest, TheScreenIsTheGoldenOne) {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  for (int e = 1; e <= 30; ++e) {
    std::string title = EntryTitle(e);
    if (e % 3 == 0)
      title +=
          ", with a title longer than the list window is wide, cut at its right edge, where the "
          "frame stands";
    titles.push_back(title);
    std::vector<std::string> doc;
    for (int k = 2; k <= 25; ++k) {
      doc.push_back("Text of " + EntryTitle(e) + " line " + std::to_string(k) +
                    std::string(static_cast<std::size_t>(k * 3), '.'));
    }
    docs.push_back(doc);
  }
  WriteDatabase(titles, docs);
  pc.Ext(scan::kDown).Ext(scan::kDown);
  GetParam().keys(pc);
  std::string screen;
  Check([&] { screen = testing_support::GoldenText(pc.video()); });
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_TRUE(testing_support::MatchesGolden(screen, GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GoldenListTest,
    ::testing::Values(
        GoldenCase{"list", [](HeadlessPc&) {}},
        GoldenCase{"list_help", [](HeadlessPc& pc) { pc.Ext(scan::kAltH); }},
        GoldenCase{"document_help", [](HeadlessPc& pc) { pc.Keys("\r").Ext(scan::kAltH); }},
        // The prompt with a text typed, not yet taken.
        GoldenCase{"search_prompt", [](HeadlessPc& pc) { pc.Ext(scan::kF9).Keys("line 1"); }},
        GoldenCase{"keys_page_list", [](HeadlessPc& pc) { pc.Keys("h"); }},
        GoldenCase{"keys_page_document",
                   [](HeadlessPc& pc) { pc.Keys("\r").Wait(0.5).Keys("h"); }}),
    [](const ::testing::TestParamInfo<GoldenCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace talemo::testing_list
