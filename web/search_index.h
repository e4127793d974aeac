// The site's full-text search index, in plain script files that a page
// loads with <script> elements, so that the search works from file:// on a
// disk as well as from any static server. Each file calls
// talemoData(name, value) (see talemo.js).
//
// The index narrows the entries a text can be in; the entries' own text
// then confirms each hit, so the results are exact: those of the viewer's
// full-text search, hit for hit. The narrowing is by trigrams: every run
// of three bytes of a word (letters in capitals as the viewer compares
// them, digits, and the PC's codes 128 to 255) names the entries it occurs
// in. A part of a word is found as well as a whole one, with no list of
// the words themselves; a phrase narrows by every trigram of its words.
// Trigrams are few (tens of thousands for a large site) next to words'
// suffixes, and a text's trigrams are known without a dictionary.
//
// Files:
//   talemo-search.js   what the page needs first: the glyph and capital
//                      tables, the shards there are, where each entry's
//                      text lies;
//   talemo-s-HHHH.js   the trigrams of one two-byte prefix (hex), each
//                      with its entries;
//   talemo-s-HHHHHH.js the entries of one trigram too common to stay in
//                      its prefix's shard;
//   talemo-t-N.js      the text, title and page of consecutive entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talemo {

inline constexpr std::string_view kSearchManifest = "talemo-search.js";

// The index as it is built, entry by entry in record order.
class SearchIndex {
 public:
  // Receives each finished file (a plain name and its content).
  using FileSink = std::function<void(std::string name, std::string content)>;

  // `markers` are the link and anchor marker bytes, which excerpts leave
  // out (the search itself sees them, as the viewer's does).
  SearchIndex(std::string markers, FileSink sink);

  // Entry `entry` (the next in record order): its title (UTF-8), its page
  // and its lines without their trailing blanks.
  void AddEntry(std::string_view title, std::string_view page,
                const std::vector<std::string_view>& lines);
  // Hands over the shards and the manifest, after the last entry.
  void Finish();

  [[nodiscard]] int64_t index_bytes() const { return index_bytes_; }
  [[nodiscard]] int64_t text_bytes() const { return text_bytes_; }

  // A text chunk of at least this many bytes of text is closed.
  static constexpr std::size_t kChunkBytes = 8192;
  // A trigram whose entries take more than this many characters gets a
  // file of its own.
  static constexpr std::size_t kOwnFileChars = 2048;

 private:
  struct Postings {
    int last = 0;
    std::string code;
  };
  void CloseChunk();
  void Hand(std::string name, std::string content, bool index);

  std::string markers_;
  FileSink sink_;
  int entries_ = 0;
  std::unordered_map<uint32_t, Postings> postings_;  // trigram (3 bytes) -> entries
  std::vector<uint32_t> seen_;                       // one entry's trigrams
  std::string chunk_;                                // the open text chunk's script
  std::size_t chunk_text_ = 0;
  std::vector<int> chunk_starts_;
  int64_t index_bytes_ = 0;
  int64_t text_bytes_ = 0;
};

// Helpers that the tests share with the writer.
namespace search_code {
// A JavaScript string literal of UTF-8 text.
std::string JsString(std::string_view utf8);
// The UTF-8 character that stands for code page 437 byte `b` in the
// search's text: its glyph, or a private-use character for the codes
// whose glyph another code has too (0 shows a blank, as 32 does).
std::string SearchGlyph(unsigned char b);
// Whether a capitalised byte belongs to a word, whose trigrams are indexed.
bool WordByte(unsigned char b);
// The entries of a trigram as the index writes them, and back.
void AppendNumber(std::string& out, uint32_t n);
std::vector<int> DecodeEntries(std::string_view code);
}  // namespace search_code

}  // namespace talemo
