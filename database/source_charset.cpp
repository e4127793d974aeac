// UTF-8 source lines to code page 437 and back.
#include "database/source_charset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace talemo {

namespace {

// Tab widths follow from the length of the output built so far, not from the byte position in the
// UTF-8 input.
constexpr int64_t kTabStop = 8;

bool StandsForItself(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

// Characters that code page 437 lacks, each with the one glyph that a
// reader takes for it: dashes and hyphens as "-", curly quotes as straight
// ones, spaces of other widths as a blank, bullets as the middle dot,
// letters with marks the set lacks as the bare letter. Ascending by code
// point (checked below); what is not here becomes "?".
// clang-format off
constexpr LookAlike kLookAlikes[] = {
    {0x00A6, '|'},  {0x00A8, '"'},  {0x00A9, 'c'},  {0x00AD, '-'},
    {0x00AF, '-'},  {0x00B3, '3'},  {0x00B4, '\''}, {0x00B8, ','},  {0x00B9, '1'},
    {0x00C0, 'A'},  {0x00C1, 'A'},  {0x00C2, 'A'},  {0x00C3, 'A'},  {0x00C8, 'E'},
    {0x00CA, 'E'},  {0x00CB, 'E'},  {0x00CC, 'I'},  {0x00CD, 'I'},  {0x00CE, 'I'},
    {0x00CF, 'I'},  {0x00D0, 'D'},  {0x00D2, 'O'},  {0x00D3, 'O'},  {0x00D4, 'O'},
    {0x00D5, 'O'},  {0x00D7, 'x'},  {0x00D8, 'O'},  {0x00D9, 'U'},  {0x00DA, 'U'},
    {0x00DB, 'U'},  {0x00DD, 'Y'},  {0x00E3, 'a'},  {0x00F0, 'd'},  {0x00F5, 'o'},
    {0x00F8, 'o'},  {0x00FD, 'y'},  {0x0100, 'A'},  {0x0101, 'a'},  {0x0106, 'C'},
    {0x0107, 'c'},  {0x010C, 'C'},  {0x010D, 'c'},  {0x0112, 'E'},  {0x0113, 'e'},
    {0x011A, 'E'},  {0x011B, 'e'},  {0x012A, 'I'},  {0x012B, 'i'},  {0x0141, 'L'},
    {0x0142, 'l'},  {0x0143, 'N'},  {0x0144, 'n'},  {0x0147, 'N'},  {0x0148, 'n'},
    {0x014C, 'O'},  {0x014D, 'o'},  {0x0158, 'R'},  {0x0159, 'r'},  {0x015A, 'S'},
    {0x015B, 's'},  {0x0160, 'S'},  {0x0161, 's'},  {0x016A, 'U'},  {0x016B, 'u'},
    {0x016E, 'U'},  {0x016F, 'u'},  {0x0178, 'Y'},  {0x0179, 'Z'},  {0x017A, 'z'},
    {0x017B, 'Z'},  {0x017C, 'z'},  {0x017D, 'Z'},  {0x017E, 'z'},  {0x02BC, '\''},
    {0x02C6, '^'},  {0x02DC, '~'},  {0x2002, ' '},  {0x2003, ' '},  {0x2004, ' '},
    {0x2005, ' '},  {0x2006, ' '},  {0x2007, ' '},  {0x2008, ' '},  {0x2009, ' '},
    {0x200A, ' '},  {0x2010, '-'},  {0x2011, '-'},  {0x2012, '-'},  {0x2013, '-'},
    {0x2014, '-'},  {0x2015, '-'},  {0x2018, '\''}, {0x2019, '\''}, {0x201A, ','},
    {0x201B, '\''}, {0x201C, '"'},  {0x201D, '"'},  {0x201E, '"'},  {0x201F, '"'},
    {0x2023, 0xF9}, {0x202F, ' '},  {0x2032, '\''}, {0x2033, '"'},  {0x2039, '<'},
    {0x203A, '>'},  {0x2043, '-'},  {0x2044, '/'},  {0x205F, ' '},  {0x2212, '-'},
    {0x2215, '/'},  {0x2216, '\\'}, {0x2217, '*'},  {0x2223, '|'},  {0x2236, ':'},
    {0x223C, '~'},  {0x25E6, 0xF9}, {0x3000, ' '},
};
// clang-format on

constexpr bool Ascending(std::span<const LookAlike> table) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i - 1].cp >= table[i].cp) return false;
  return true;
}
static_assert(Ascending(kLookAlikes), "the look-alike table must ascend by code point");

std::string HexBytes(std::string_view bytes) {
  std::string out;
  char hex[4];
  for (char c : bytes) {
    // Where char is signed, 0xC3 without the cast would widen to FFFFFFC3 and be cut to "FFF" by
    // the buffer.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
    if (!out.empty()) out += ' ';
    out += hex;
  }
  return out;
}

}  // namespace

std::span<const LookAlike> LookAlikeTable() { return kLookAlikes; }

uint8_t LookAlikeOf(char32_t cp) {
  const auto* at =
      std::lower_bound(std::begin(kLookAlikes), std::end(kLookAlikes), cp,
                       [](const LookAlike& e, char32_t value) { return e.cp < value; });
  return at != std::end(kLookAlikes) && at->cp == cp ? at->code : 0;
}

namespace {

// The code that stands for `cp` at `column`: its glyph's, else its
// look-alike or "?", noted in `unmapped`.
uint8_t CodeOf(char32_t cp, int64_t column, std::vector<UnmappedCharacter>* unmapped) {
  uint8_t code = 0;
  if (StandsForItself(cp)) return static_cast<uint8_t>(cp);
  if (UnicodeToCp437(cp, &code)) return code;
  code = LookAlikeOf(cp);
  if (code == 0) code = '?';
  if (unmapped) unmapped->push_back(UnmappedCharacter{column, cp, code});
  return code;
}

}  // namespace

std::string CodePointName(char32_t cp) {
  // Eight hex digits, the prefix and the terminator take 11 bytes, so any 32-bit value fits.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

bool DecodeSourceLine(std::string_view line, std::string* out,
                      std::vector<UnmappedCharacter>* unmapped, DecodeFault* fault) {
  out->clear();
  for (std::size_t i = 0; i < line.size();) {
    // Most characters of most sources are ASCII: they go over in runs.
    std::size_t run = i;
    while (run < line.size() && static_cast<unsigned char>(line[run]) < 0x80 && line[run] != '\t')
      ++run;
    if (run > i) {
      out->append(line.data() + i, run - i);
      i = run;
      continue;
    }
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == '\t') {
      do {
        out->push_back(' ');
      } while (static_cast<int64_t>(out->size()) % kTabStop != 0);
      ++i;
      continue;
    }
    const Utf8Char c = NextUtf8(line.substr(i));
    if (c.length == 0) {
      fault->column = static_cast<int64_t>(out->size()) + 1;
      std::size_t end = i + 1;
      while (end < line.size() && end < i + 4 &&
             (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        ++end;
      fault->bytes = HexBytes(line.substr(i, end - i));
      return false;
    }
    const uint8_t code = CodeOf(c.cp, static_cast<int64_t>(out->size()) + 1, unmapped);
    out->push_back(static_cast<char>(code));
    i += c.length;
  }
  return true;
}

void EncodeSourceLine(std::string_view line, std::string* out) {
  out->clear();
  for (char c : line) {
    const auto code = static_cast<uint8_t>(c);
    if (code < 0x80 && code >= 0x20 && code != 0x7F)
      out->push_back(c);
    else if (code == 0)
      out->push_back('\0');
    else
      AppendUtf8(*out, Cp437ToUnicode(code));
  }
}

// `valid` is only ever cleared here, so the caller sets it to true once before the first line.
bool LooksLikeUtf8(std::string_view line, bool* valid) {
  // Most lines of most sources are ASCII: eight bytes at a time tell.
  std::size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, line.data() + i, 8);
    // The mask is the same for every byte, so host byte order does not matter. `i` stays at this
    // word, and the loop below rereads it bytewise, as it does a tail under eight bytes.
    if (word & 0x8080808080808080u) break;
  }
  bool multibyte = false;
  while (i < line.size()) {
    if (static_cast<unsigned char>(line[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char c = NextUtf8(line.substr(i));
    if (c.length == 0) {
      *valid = false;
      return false;
    }
    multibyte = true;
    i += c.length;
  }
  return multibyte;
}

}  // namespace talemo
