// The trigram shards, the text chunks and the manifest.
#include "web/search_index.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "database/capitals.h"
#include "platform/cp437.h"

namespace talemo {
namespace search_code {
namespace {

// Numbers in base 32, most significant group first: a final group is one
// of the first 32 characters, any earlier one of the last 32.
constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string JsString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (b < 0x20 || c == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", b);
      out += code;
    } else {
      out += c;
    }
  }
  // U+2028 and U+2029 end a line in older script engines.
  for (std::size_t at = 0; (at = out.find("\xE2\x80", at)) != std::string::npos; ++at) {
    if (at + 2 < out.size() && (out[at + 2] == '\xA8' || out[at + 2] == '\xA9')) {
      out.replace(at, 3, out[at + 2] == '\xA8' ? "\\u2028" : "\\u2029");
    }
  }
  out += '"';
  return out;
}

std::string SearchGlyph(unsigned char b) {
  const char32_t glyph = Cp437ToUnicode(b);
  uint8_t back = 0;
  std::string out;
  AppendUtf8(out, UnicodeToCp437(glyph, &back) && back == b ? glyph : char32_t{0xE000} + b);
  return out;
}

bool WordByte(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b >= 0x80;
}

void AppendNumber(std::string& out, uint32_t n) {
  char groups[8];
  int count = 0;
  do {
    groups[count++] = static_cast<char>(n & 31);
    n >>= 5;
  } while (n != 0);
  while (count > 1) out += kDigits[32 + static_cast<std::size_t>(groups[--count])];
  out += kDigits[static_cast<std::size_t>(groups[0])];
}

std::vector<int> DecodeEntries(std::string_view code) {
  std::vector<int> entries;
  uint32_t n = 0;
  int entry = 0;
  for (char c : code) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) return {};
    n = (n << 5) | static_cast<uint32_t>(digit & 31);
    if (digit < 32) {
      entry += static_cast<int>(n) + 1;
      entries.push_back(entry);
      n = 0;
    }
  }
  return entries;
}

}  // namespace search_code

namespace {

using search_code::JsString;
using search_code::SearchGlyph;

std::string Hex(uint32_t value, int bytes) {
  char out[16];
  std::snprintf(out, sizeof out, "%0*x", bytes * 2, value);
  return out;
}

std::string TrigramText(uint32_t t) {
  return SearchGlyph(static_cast<unsigned char>(t >> 16)) +
         SearchGlyph(static_cast<unsigned char>(t >> 8)) +
         SearchGlyph(static_cast<unsigned char>(t));
}

std::string DataCall(std::string_view name, std::string_view value) {
  std::string out = "talemoData(\"";
  out += name;
  out += "\",";
  out += value;
  out += ");\n";
  return out;
}

}  // namespace

SearchIndex::SearchIndex(std::string markers, FileSink sink)
    : markers_(std::move(markers)), sink_(std::move(sink)) {}

void SearchIndex::Hand(std::string name, std::string content, bool index) {
  if (index) index_bytes_ += static_cast<int64_t>(content.size());
  sink_(std::move(name), std::move(content));
}

void SearchIndex::AddEntry(std::string_view title, std::string_view page,
                           const std::vector<std::string_view>& lines) {
  const int entry = ++entries_;
  if (chunk_.empty()) {
    chunk_starts_.push_back(entry);
    chunk_ = "[";
  } else {
    chunk_ += ",";
  }
  std::string text;
  seen_.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    const std::string_view line = lines[i];
    text_bytes_ += static_cast<int64_t>(line.size());
    chunk_text_ += line.size() + 1;
    uint32_t run = 0;
    int length = 0;
    for (char c : line) {
      text += SearchGlyph(static_cast<unsigned char>(c));
      const auto b = static_cast<unsigned char>(Capital(c));
      if (!search_code::WordByte(b)) {
        length = 0;
        continue;
      }
      run = ((run << 8) | b) & 0xFFFFFF;
      if (++length >= 3) seen_.push_back(run);
    }
  }
  std::sort(seen_.begin(), seen_.end());
  seen_.erase(std::unique(seen_.begin(), seen_.end()), seen_.end());
  for (uint32_t t : seen_) {
    Postings& p = postings_[t];
    search_code::AppendNumber(p.code, static_cast<uint32_t>(entry - p.last - 1));
    p.last = entry;
  }
  chunk_ += "[" + JsString(title) + "," + JsString(page) + "," + JsString(text) + "]";
  if (chunk_text_ >= kChunkBytes) CloseChunk();
}

void SearchIndex::CloseChunk() {
  if (chunk_.empty()) return;
  const std::string name = "t" + std::to_string(chunk_starts_.size() - 1);
  chunk_ += "]";
  sink_("talemo-" + name.substr(0, 1) + "-" + name.substr(1) + ".js", DataCall(name, chunk_));
  chunk_.clear();
  chunk_text_ = 0;
}

void SearchIndex::Finish() {
  CloseChunk();
  // Trigrams by their first two bytes, in order.
  std::map<uint32_t, std::vector<uint32_t>> prefixes;
  for (const auto& [t, p] : postings_) prefixes[t >> 8].push_back(t);
  std::string prefix_list;
  for (auto& [prefix, trigrams] : prefixes) {
    std::sort(trigrams.begin(), trigrams.end());
    prefix_list += SearchGlyph(static_cast<unsigned char>(prefix >> 8)) +
                   SearchGlyph(static_cast<unsigned char>(prefix));
    std::string shard = "{";
    for (uint32_t t : trigrams) {
      const std::string& code = postings_[t].code;
      if (shard.size() > 1) shard += ",";
      shard += JsString(TrigramText(t)) + ":";
      if (code.size() > kOwnFileChars) {
        Hand("talemo-s-" + Hex(t, 3) + ".js", DataCall("s" + Hex(t, 3), JsString(code)), true);
        shard += "0";
      } else {
        shard += JsString(code);
      }
    }
    shard += "}";
    Hand("talemo-s-" + Hex(prefix, 2) + ".js", DataCall("s" + Hex(prefix, 2), shard), true);
  }
  // The tables the page compares with: every code's glyph in the search's
  // text, the capitals the viewer forms, which codes belong to words.
  std::string glyphs, lower, upper, word;
  for (int b = 0; b < 256; ++b) {
    const auto code = static_cast<unsigned char>(b);
    glyphs += SearchGlyph(code);
    word += search_code::WordByte(static_cast<unsigned char>(Capital(static_cast<char>(b)))) ? '1'
                                                                                             : '0';
    if (static_cast<unsigned char>(Capital(static_cast<char>(b))) != code) {
      lower += SearchGlyph(code);
      upper += SearchGlyph(static_cast<unsigned char>(Capital(static_cast<char>(b))));
    }
  }
  std::string marker_glyphs;
  for (char m : markers_) marker_glyphs += SearchGlyph(static_cast<unsigned char>(m));
  std::string chunks = "[";
  for (std::size_t i = 0; i < chunk_starts_.size(); ++i)
    chunks += (i ? "," : "") + std::to_string(chunk_starts_[i]);
  chunks += "]";
  const std::string manifest =
      "{\"entries\":" + std::to_string(entries_) + ",\"glyphs\":" + JsString(glyphs) +
      ",\"lower\":" + JsString(lower) + ",\"upper\":" + JsString(upper) +
      ",\"word\":" + JsString(word) + ",\"markers\":" + JsString(marker_glyphs) +
      ",\"prefixes\":" + JsString(prefix_list) + ",\"chunks\":" + chunks + "}";
  Hand(std::string(kSearchManifest), DataCall("manifest", manifest), true);
}

}  // namespace talemo
