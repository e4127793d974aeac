// What a reader of less and man expects of the viewer: a bell when a search
// finds nothing (and silence with SOUND=OFF), their keys in the list and in
// documents, the mouse wheel, and clicks that nobody polled left undone.
#include "viewer/reader_keys.h"

#include <gtest/gtest.h>

#include "tests/viewer_list/list_fixture.h"

namespace talemo::testing_list {
namespace {

// 30 entries; entry 1 has a document of 45 numbered lines.
class ReaderTest : public ListTest {
 protected:
  void WriteLongFirst() {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> docs;
    for (int e = 1; e <= 30; ++e) {
      titles.push_back(EntryTitle(e));
      docs.push_back({"text of " + EntryTitle(e)});
    }
    docs[0].clear();
    for (int l = 2; l <= 45; ++l) docs[0].push_back("line " + std::to_string(l));
    WriteDatabase(titles, docs);
  }
  // The line-position field of a document: its page's last line.
  std::string PageBottomField() const {
    const std::string field = Cells(22, 34, 38);
    return field.substr(field.find_first_not_of(' ') == std::string::npos
                            ? field.size()
                            : field.find_first_not_of(' '));
  }
  // Ends a run whose script may stop anywhere: the keys left over must not
  // reach the next run.
  void RunOnce() {
    pc.Keys("\x1b\x1b\x1b\x1b");
    Run();
    pc.DropScript();
  }
  // One run of a table's case: `keys`, then (once they are done) `later`,
  // then `expect` on the screen and the speaker's record of this run.
  void RunCase(const std::string& keys, const std::string& later,
               const std::function<void()>& expect) {
    pc.recording_speaker().Clear();
    bool checked = false;
    pc.Keys(keys).Wait(0.5).Keys(later);
    Check([&] {
      checked = true;
      expect();
    });
    RunOnce();
    EXPECT_TRUE(checked);
  }
};

// --- The not-found signal. ---

struct SearchCase {
  const char* name;
  std::string keys;  // after the viewer has started
  int bells;
};

TEST_F(ReaderTest, NotFoundRingsTheBellWhereTonesAreNotHeard) {
  WriteLongFirst();
  pc.recording_speaker().SetPlaysTones(false);
  const std::string f1 = ExtendedKey(scan::kF1), f2 = ExtendedKey(scan::kF2),
                    f9 = ExtendedKey(scan::kF9);
  const SearchCase cases[] = {
      {"title search, no title", f1 + "nowhere\r", 1},
      {"title search, a title", f1 + "entry 007\r", 0},
      {"full-text search, nothing", f9 + "nowhere\r", 1},
      {"full-text search, a hit", f9 + "text of\r", 0},
      {"document search, nothing", "\r" + f1 + "nowhere\r", 1},
      {"document search, a hit", "\r" + f1 + "line 30\r", 0},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase(c.keys, "", [&] { EXPECT_EQ(pc.recording_speaker().Bells(), c.bells); });
  }
}

TEST_F(ReaderTest, SoundOffSilencesFoundAndNotFound) {
  WriteLongFirst();
  WriteParams("", {"SOUND=OFF", "LATER=ignored"});
  pc.recording_speaker().SetPlaysTones(false);
  pc.Keys("\r").Ext(scan::kF1).Keys("nowhere\r\x1b");
  pc.Ext(scan::kF1).Keys("nowhere\r").Ext(scan::kF9).Keys("text of\r");
  Check([&] {
    EXPECT_EQ(EntryField(), "   2") << "the full-text hit still moves the list";
    EXPECT_TRUE(pc.recording_speaker().Tones().empty());
  });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

// --- Keys of less and man. ---

// One alias: the keys that lead to where it is typed, the alias, the
// window's own key for it, and what the own key must show there.
struct AliasCase {
  std::string before;
  std::string alias;
  std::string own;
  std::function<void()> expect;
};

class ReaderAliasTest : public ReaderTest {
 protected:
  // Runs the viewer with `keys`, and gives the screen once they are done.
  // A key typed during a search stops it, so the keys wait for the ones
  // before them to be done.
  std::string ScreenAfter(const std::string& before, const std::string& keys) {
    std::string screen;
    bool checked = false;
    pc.Keys(before).Wait(0.5).Keys(keys);
    Check([&] {
      checked = true;
      screen = ScreenText(pc.video());
    });
    RunOnce();
    EXPECT_TRUE(checked);
    return screen;
  }

  void ExpectAliases(const std::vector<AliasCase>& cases) {
    for (const AliasCase& c : cases) {
      SCOPED_TRACE("alias '" + c.alias + "'");
      bool own_checked = false;
      pc.Keys(c.before).Wait(0.5).Keys(c.own);
      Check([&] {
        own_checked = true;
        c.expect();
      });
      RunOnce();
      ASSERT_TRUE(own_checked);
      EXPECT_EQ(ScreenAfter(c.before, c.alias), ScreenAfter(c.before, c.own));
    }
  }
};

TEST_F(ReaderAliasTest, ListKeys) {
  WriteLongFirst();
  const std::string down5 = std::string(5, 'j');
  auto ext = ExtendedKey;
  ExpectAliases({
      {"", "j", ext(scan::kDown), [this] { EXPECT_EQ(EntryField(), "   2"); }},
      {"jj", "k", ext(scan::kUp), [this] { EXPECT_EQ(EntryField(), "   2"); }},
      {"", " ", ext(scan::kPgDn), [this] { EXPECT_EQ(EntryField(), "  11"); }},
      {" ", "b", ext(scan::kPgUp), [this] { EXPECT_EQ(EntryField(), "   1"); }},
      {"", "G", ext(scan::kEnd), [this] { EXPECT_EQ(EntryField(), "  11"); }},
      {down5, "g", ext(scan::kHome), [this] { EXPECT_EQ(EntryField(), "   1"); }},
      {"", "/", ext(scan::kF9),
       [this] { EXPECT_NE(Row(11).find("Search for"), std::string::npos); }},
      {ext(scan::kF9) + "text of\r", "n", ext(scan::kF10),
       [this] { EXPECT_EQ(EntryField(), "   3"); }},
  });
}

TEST_F(ReaderAliasTest, QEndsTheViewerAsEscDoes) {
  WriteLongFirst();
  // Without an effect the viewer would still wait for a key at the end of
  // the script.
  pc.Keys("q");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ReaderAliasTest, DocumentKeys) {
  WriteLongFirst();
  auto ext = ExtendedKey;
  auto bottom = [this](const char* field) {
    return [this, field] { EXPECT_EQ(PageBottomField(), field); };
  };
  ExpectAliases({
      {"\r", "j", ext(scan::kDown), bottom("21")},
      {"\rjj", "k", ext(scan::kUp), bottom("21")},
      {"\r", " ", ext(scan::kPgDn), bottom("40")},
      {"\r  ", "b", ext(scan::kPgUp), bottom("25")},
      {"\r", "G", ext(scan::kEnd), bottom("45")},
      {"\rG", "g", ext(scan::kHome), bottom("20")},
      {"\r", "/", ext(scan::kF1),
       [this] { EXPECT_NE(Row(11).find("Search for"), std::string::npos); }},
      {"\r/line 3\r", "n", ext(scan::kF2), bottom("45")},
      {"\r", "q", "\x1b", [this] { EXPECT_NE(Row(24).find(kListBar), std::string::npos); }},
  });
}

TEST_F(ReaderAliasTest, OtherLettersStillDoNothing) {
  WriteLongFirst();
  EXPECT_EQ(ScreenAfter("", "xQJ"), ScreenAfter("", ""));
  EXPECT_EQ(ScreenAfter("\r", "xQJ"), ScreenAfter("\r", ""));
}

// --- Keys of less and info added since: one table per window. ---

TEST_F(ReaderAliasTest, LessKeysInTheListStandForItsOwn) {
  WriteLongFirst();
  auto ext = ExtendedKey;
  ExpectAliases({
      {"", "f", ext(scan::kPgDn), [this] { EXPECT_EQ(EntryField(), "  11"); }},
      {"", "\x06", ext(scan::kPgDn), [this] { EXPECT_EQ(EntryField(), "  11"); }},
      {" ", "\x02", ext(scan::kPgUp), [this] { EXPECT_EQ(EntryField(), "   1"); }},
      {"", "e", ext(scan::kDown), [this] { EXPECT_EQ(EntryField(), "   2"); }},
      {"jj", "y", ext(scan::kUp), [this] { EXPECT_EQ(EntryField(), "   2"); }},
      {"jjjjj", "<", ext(scan::kHome), [this] { EXPECT_EQ(EntryField(), "   1"); }},
  });
}

TEST_F(ReaderAliasTest, LessKeysInADocumentStandForItsOwn) {
  WriteLongFirst();
  auto ext = ExtendedKey;
  auto bottom = [this](const char* field) {
    return [this, field] { EXPECT_EQ(PageBottomField(), field); };
  };
  ExpectAliases({
      {"\r", "f", ext(scan::kPgDn), bottom("40")},
      {"\r", "\x06", ext(scan::kPgDn), bottom("40")},
      {"\r  ", "\x02", ext(scan::kPgUp), bottom("25")},
      {"\r", "e", ext(scan::kDown), bottom("21")},
      {"\rjj", "y", ext(scan::kUp), bottom("21")},
      {"\rG", "<", ext(scan::kHome), bottom("20")},
      {"\r", ">", ext(scan::kEnd), bottom("45")},
  });
}

// Keys that do what no key of the window did: the keys typed, and what
// the window shows after them.
struct ActionCase {
  const char* name;
  std::string keys;
  std::string later;  // typed once the keys are done (a key stops a search)
  std::function<void()> expect;
};

TEST_F(ReaderAliasTest, AddedActionsOfTheListAndADocument) {
  WriteLongFirst();
  pc.recording_speaker().SetPlaysTones(false);
  auto entry = [this](const char* field) {
    return [this, field] { EXPECT_EQ(EntryField(), field); };
  };
  auto bottom = [this](const char* field) {
    return [this, field] { EXPECT_EQ(PageBottomField(), field); };
  };
  auto bells = [this](int n) {
    return [this, n] { EXPECT_EQ(pc.recording_speaker().Bells(), n); };
  };
  const ActionCase cases[] = {
      {"d: half a page of entries", "d", "", entry("  11")},
      {"Ctrl-D", "\x04\x04", "", entry("  21")},
      {"u after d", "dddu", "", entry("  20")},
      {"Ctrl-U at the top", "\x15", "", entry("   1")},
      {"> the last entry", ">", "", entry("  30")},
      {"? asks", "?", "", [this] { EXPECT_NE(Row(11).find("Search for"), std::string::npos); }},
      {"? searches back from the current entry", ">?text of entry 002\r", "", entry("   2")},
      {"N the document before", "G" + ExtendedKey(scan::kF9) + "text of\r", "N", entry("  10")},
      {"N after ?", ">?text of\r", "N", entry("  29")},
      {"? finding nothing", ">?nowhere\r", "", bells(1)},
      {"d in a document", "\rd", "", bottom("30")},
      {"Ctrl-D to the last page", "\r\x04\x04\x04", "", bottom("45")},
      {"u and Ctrl-U", "\rGu\x15", "", bottom("25")},
      {"u at the top", "\ru", "", bottom("20")},
      {"? in a document", "\rG?line 7\r", "", bottom("26")},
      {"N after /", "\rG/line 4\rN", "", bottom("23")},
      {"N finding nothing", "\r/line 2\rN", "", bells(1)},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase(c.keys, c.later, c.expect);
  }
}

TEST_F(ReaderAliasTest, HOpensThePageOfAddedKeysAtTheWindowsSection) {
  WriteLongFirst();
  // The fixture's message file has 30 lines: the page is in English.
  const struct {
    std::string before;
    const char* heading;
  } cases[] = {{"", "In the list"}, {"\r", "In a document"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    bool checked = false;
    pc.Keys(c.before).Wait(0.5).Keys("h");
    Check([&] {
      checked = true;
      EXPECT_NE(Row(2).find("Keys added to the viewer"), std::string::npos) << Row(2);
      EXPECT_EQ(Trim(Cells(3, 6, 75)), c.heading);
      EXPECT_EQ(Attr(3, 6), colour::kCurrent);
    });
    // Esc closes the page, and the window is as it was.
    pc.Keys("\x1b");
    Check([&] { EXPECT_EQ(Row(2).find("Keys added"), std::string::npos); });
    RunOnce();
    EXPECT_TRUE(checked);
  }
}

TEST_F(ReaderAliasTest, ThePageTakesItsTextsFromTheMessageFileWhenItHasThem) {
  WriteLongFirst();
  std::string text = testing_support::ScratchDirectory::Read("TAL_OVL.MSG");
  text += "Tasten\r\nIn der Liste\r\n";
  testing_support::ScratchDirectory::Write("TAL_OVL.MSG", text);
  pc.Keys("h");
  Check([&] {
    EXPECT_NE(Row(2).find("Tasten"), std::string::npos) << Row(2);
    EXPECT_EQ(Trim(Cells(3, 6, 75)), "In der Liste");
    // A message the file leaves out is still there, in English.
    EXPECT_NE(Row(14).find("In a document"), std::string::npos) << Row(14);
  });
  RunOnce();
}

// Every added key is one that the window's own keys leave without effect,
// and every alias stands for one of them.
TEST(ReaderKeyTable, AddedKeysTakeNoKeyOfTheWindowsOwn) {
  auto ext = [](uint8_t code) { return ExtendedKey(code); };
  const std::vector<std::string> list_own = {"\r",
                                             "\x1b",
                                             ext(scan::kDown),
                                             ext(scan::kUp),
                                             ext(scan::kPgDn),
                                             ext(scan::kPgUp),
                                             ext(scan::kHome),
                                             ext(scan::kEnd),
                                             ext(scan::kF1),
                                             ext(scan::kF2),
                                             ext(scan::kF9),
                                             ext(scan::kF10),
                                             ext(scan::kAltH),
                                             ext(scan::kF3),
                                             ext(scan::kF4)};
  const std::vector<std::string> document_own = {"\r",
                                                 "\x1b",
                                                 "\t",
                                                 "7",
                                                 "\b",
                                                 ext(scan::kDown),
                                                 ext(scan::kUp),
                                                 ext(scan::kPgDn),
                                                 ext(scan::kPgUp),
                                                 ext(scan::kHome),
                                                 ext(scan::kEnd),
                                                 ext(scan::kRight),
                                                 ext(scan::kLeft),
                                                 ext(scan::kShiftTab),
                                                 ext(scan::kF1),
                                                 ext(scan::kF2),
                                                 ext(scan::kAltP),
                                                 ext(scan::kAltF),
                                                 ext(scan::kAltA),
                                                 ext(scan::kAltM),
                                                 ext(scan::kAltJ),
                                                 ext(scan::kAltH),
                                                 ext(scan::kF5)};
  const struct {
    ReaderWindow window;
    const std::vector<std::string>* own;
  } windows[] = {{ReaderWindow::kList, &list_own},
                 {ReaderWindow::kDocument, &document_own},
                 {ReaderWindow::kNested, &document_own}};
  for (const auto& w : windows) {
    std::vector<std::string> seen;
    for (const ReaderKeyRow& row : ReaderKeyTable(w.window)) {
      const std::string key(row.key);
      SCOPED_TRACE("key '" + key + "'");
      EXPECT_FALSE(key.empty());
      EXPECT_EQ(std::count(w.own->begin(), w.own->end(), key), 0) << "a key of the window's own";
      EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0) << "twice in one table";
      seen.push_back(key);
      EXPECT_NE(row.action, ReaderAction::kNone);
      if (row.action == ReaderAction::kAlias) {
        EXPECT_EQ(std::count(w.own->begin(), w.own->end(), std::string(row.own)), 1);
        EXPECT_EQ(ReaderKey(key, w.window), std::string(row.own));
      } else {
        EXPECT_EQ(ReaderKey(key, w.window), key);
      }
      EXPECT_EQ(ReaderActionOf(key, w.window), row.action);
    }
  }
}

// --- The wheel. ---

TEST_F(ReaderTest, WheelScrollsThreeLinesANotch) {
  WriteLongFirst();
  pc.Wheel(5, 10, +1);
  Check([&] { EXPECT_EQ(EntryField(), "   4"); });
  pc.Wheel(5, 10, +2);
  Check([&] { EXPECT_EQ(EntryField(), "  10"); });
  pc.Wheel(5, 10, -1).Ext(scan::kHome);
  // Where Up does nothing, the wheel does nothing either.
  pc.Wheel(5, 10, -1);
  Check([&] { EXPECT_EQ(EntryField(), "   1"); });
  pc.Keys("\r").Wheel(5, 10, +1);
  Check([&] { EXPECT_EQ(PageBottomField(), "23"); });
  pc.Wheel(5, 10, +9);
  Check([&] { EXPECT_EQ(PageBottomField(), "45"); });
  pc.Wheel(5, 10, -2);
  Check([&] { EXPECT_EQ(PageBottomField(), "39"); });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(pc.ScriptDone());
}

// --- Clicks that nobody polled. ---

TEST_F(ReaderTest, RightClickOnTheSaverScreenIsDropped) {
  WriteLongFirst();
  bool after = false;
  // The fixture's idle time is 5 minutes: then the blank saver screen.
  pc.Wait(5 * 60 + 2).Then([&] { EXPECT_EQ(Trim(Row(2)), ""); });
  pc.MouseMove(24, 70).MouseDown(MouseDriver::kRight).Wait(0.05).MouseUp().Keys("x");
  Check([&] {
    after = true;
    EXPECT_EQ(EntryField(), "   1");
  });
  pc.Ext(scan::kDown);
  Check([&] { EXPECT_EQ(EntryField(), "   2"); });
  // A click the viewer polls still works: the right button ends i
  ClickAt(10, 10, MouseDriver::kRight);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(after) << "the click on the blank screen ended the viewer";
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(ReaderTest, ClickDuringASearchThatAKeyStoppedIsDropped) {
  constexpr int kLines = 30000;
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  for (int e = 1; e <= 4; ++e) {
    titles.push_back(EntryTitle(e));
    docs.emplace_back(kLines - 1, std::string(70, 'a'));
  }
  WriteDatabase(titles, docs);
  pc.SetPollQuantum(0.001);
  bool after = false;
  pc.Ext(scan::kF9).Keys("needle\r");
  pc.MouseMove(24, 70).MouseDown(MouseDriver::kRight).MouseUp().Keys("x");
  Check([&] {
    after = true;
    EXPECT_EQ(EntryField(), "   1");
  });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(after) << "the click made during the search ended the viewer";
}

}  // namespace
}  // namespace talemo::testing_list
