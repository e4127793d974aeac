// The list's searches: titles with their mark, the full-text search with
// F10, their tones, and a key that stops a long full-text search.
#include <gtest/gtest.h>

#include "tests/viewer_list/list_fixture.h"
#include "viewer/text_scan.h"

namespace talemo::testing_list {
namespace {

const std::vector<Tone> kNotFound = {{1000, 2}, {500, 1}};
const std::vector<Tone> kFound = {{200, 2}};

class ListSearchTest : public ListTest {
 protected:
  // 30 entries "Entry NNN", with these titles in place of some.
  void WriteTitles(const std::vector<std::pair<int, std::string>>& titles) {
    std::vector<std::string> all;
    for (int e = 1; e <= 30; ++e) all.push_back(EntryTitle(e));
    for (const auto& [e, title] : titles) all[static_cast<std::size_t>(e - 1)] = title;
    WriteDatabase(all);
  }
};

TEST_F(ListSearchTest, TitleSearchMarksTheMatchAsStoredAndF2FindsTheNext) {
  WriteTitles({{3, "Sorting Rules"}, {5, "Short Cuts"}, {9, "Start here"}});
  pc.Ext(scan::kF1).Keys("rt\r");
  Check([&] {
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "Sorting Rules");
    EXPECT_EQ(HighlightedRow(), 2);
    EXPECT_EQ(EntryField(), "   3");
    EXPECT_EQ(Cells(2, 4, 5), "rt");
    EXPECT_EQ(Attr(2, 4), colour::kTitleMark);
    EXPECT_EQ(Attr(2, 5), colour::kTitleMark);
    EXPECT_EQ(Attr(2, 3), colour::kCurrent);
    EXPECT_EQ(Attr(2, 6), colour::kCurrent);
  });
  pc.Ext(scan::kF2);
  Check([&] {
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "Short Cuts");
    EXPECT_EQ(Cells(2, 5, 6), "rt");
    EXPECT_EQ(Attr(2, 5), colour::kTitleMark);
  });
  pc.Ext(scan::kF2);
  Check([&] {
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "Start here");
    EXPECT_EQ(Attr(2, 5), colour::kTitleMark);
  });
  // Nothing after entry 9 holds RT: the list stays, the mark goes with the
  // next redraw.
  pc.Ext(scan::kF2);
  Check([&] {
    EXPECT_EQ(EntryField(), "   9");
    EXPECT_EQ(pc.recording_speaker().Tones(), kNotFound);
  });
  pc.Ext(scan::kHome);
  Check([&] { EXPECT_EQ(Attr(2, 4), colour::kCurrent); });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListSearchTest, TitleSearchFromTheLastEntryFindsNothing) {
  WriteTitles({});
  pc.Ext(scan::kEnd);
  for (int i = 0; i < 19; ++i) pc.Ext(scan::kDown);
  pc.Ext(scan::kF1).Keys("entry\r");
  Check([&] {
    EXPECT_EQ(EntryField(), "  30");
    EXPECT_EQ(HighlightedRow(), 21);
    EXPECT_EQ(ListRows(), ListOf(11, 30));
    EXPECT_EQ(pc.recording_speaker().Tones(), kNotFound);
  });
  // Esc in the prompt: an empty answer starts no search.
  pc.Ext(scan::kHome).Ext(scan::kF1).Keys("\x1b");
  Check([&] { EXPECT_EQ(pc.recording_speaker().Tones(), kNotFound); });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListSearchTest, FullTextSearchAndF10) {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  for (int e = 1; e <= 20; ++e) {
    titles.push_back(EntryTitle(e));
    docs.push_back({"some text", "more text"});
  }
  docs[6][1] = "the Harbour master";  // entry 7
  docs[11][0] = "HARBOUR lights";     // entry 12
  docs[14][1] = "harb our";           // not a hit
  WriteDatabase(titles, docs);
  pc.Ext(scan::kF9).Keys("harbour\r");
  Check([&] {
    EXPECT_EQ(ListRows(), ListOf(1, 20));
    EXPECT_EQ(HighlightedRow(), 8);
    EXPECT_EQ(pc.recording_speaker().Tones(), kFound);
  });
  pc.Ext(scan::kF10);
  Check([&] { EXPECT_EQ(HighlightedRow(), 13); });
  pc.Ext(scan::kF10);
  Check([&] {
    EXPECT_EQ(HighlightedRow(), 13);
    EXPECT_EQ(EntryField(), "  12");
    std::vector<Tone> expected = kFound;
    expected.insert(expected.end(), kFound.begin(), kFound.end());
    expected.insert(expected.end(), kNotFound.begin(), kNotFound.end());
    EXPECT_EQ(pc.recording_speaker().Tones(), expected);
  });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListSearchTest, FullTextSearchMatchesWithinOneLineOnly) {
  // Lines are 78 wide: "...ABC" at the end of one line and "DEF..." at the
  // start of the next lie side by side in the file but are no hit.
  std::vector<std::string> titles = {EntryTitle(1), EntryTitle(2), EntryTitle(3)};
  std::string end_of_line = std::string(75, 'x') + "abc";
  WriteDatabase(titles, {{}, {end_of_line, "def here"}, {}});
  pc.Ext(scan::kF9).Keys("abcdef\r");
  Check([&] { EXPECT_EQ(pc.recording_speaker().Tones(), kNotFound); });
  pc.Ext(scan::kF9).Keys("xabc\r");
  Check([&] { EXPECT_EQ(HighlightedRow(), 3); });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

// Counts the bytes read from the text file.
class CountingFiles : public ForwardingDosFiles {
 public:
  using ForwardingDosFiles::ForwardingDosFiles;
  int Open(std::string_view n, OpenMode m, DosHandle* h) override {
    const int result = target_.Open(n, m, h);
    if (result == 0 && n == "DB") text_handle = *h;
    return result;
  }
  int Read(DosHandle h, void* b, std::size_t c, std::size_t* d) override {
    const int result = target_.Read(h, b, c, d);
    if (h == text_handle) text_bytes += *d;
    return result;
  }
  DosHandle text_handle = kNoHandle;
  std::size_t text_bytes = 0;
};

TEST_F(ListSearchTest, AKeyStopsALongSearchSoon) {
  // 4 entries of 30000 lines each: about 9 MB of text without the word.
  constexpr int kLines = 30000;
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  for (int e = 1; e <= 4; ++e) {
    titles.push_back(EntryTitle(e));
    docs.emplace_back(kLines - 1, std::string(70, 'a'));
  }
  docs[3][kLines - 2] = "needle";  // the word lies in the last document
  WriteDatabase(titles, docs);
  CountingFiles files(pc.host_files());
  pc.SetFiles(&files);
  pc.SetPollQuantum(0.001);

  std::size_t at_key = 0;
  pc.Ext(scan::kF9).Keys("needle\r").Wait(0.003).Then([&] { at_key = files.text_bytes; }).Keys("q");
  Check([&] {
    EXPECT_EQ(EntryField(), "   1");
    EXPECT_EQ(HighlightedRow(), 2);
    EXPECT_EQ(pc.recording_speaker().Tones(), kNotFound);
    EXPECT_TRUE(pc.keyboard().Empty());  // the key that stopped it is used up
  });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  ASSERT_GT(at_key, 0u);
  EXPECT_LT(at_key, 4u * kLines * 78) << "the search ended before the key came";
  // After the key, at most one more buffer: a fraction of a millisecond of
  // scanning at memory speed.
  EXPECT_LE(files.text_bytes - at_key, kScanBufferBytes);
}

}  // namespace
}  // namespace talemo::testing_list
