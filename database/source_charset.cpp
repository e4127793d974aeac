// UTF-8 source lines to code page 437 and back.
#include "database/source_charset.h"

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace talemo {

namespace {

// Tab widths follow from the length of the output built so far, not from the byte position in the
// UTF-8 input.
constexpr int64_t kTabStop = 8;

bool StandsForItself(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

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

std::string CodePointName(char32_t cp) {
  // Eight hex digits, the prefix and the terminator take 11 bytes, so any 32-bit value fits.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

// Each character other than a tab adds exactly one byte to `out`, so out->size() + 1 is the
// current column, while `i` counts input bytes.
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
      // A tab adds at least one blank: from length 3 it adds five, from length 8 it adds eight.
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
      // Takes in at most three continuation bytes (10xxxxxx) after the faulty one, so the report
      // stays within four bytes.
      while (end < line.size() && end < i + 4 &&
             (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        ++end;
      fault->bytes = HexBytes(line.substr(i, end - i));
      return false;
    }
    uint8_t code = 0;
    if (StandsForItself(c.cp)) {
      code = static_cast<uint8_t>(c.cp);
    } else if (!UnicodeToCp437(c.cp, &code)) {
      code = '?';
      if (unmapped)
        unmapped->push_back(UnmappedCharacter{static_cast<int64_t>(out->size()) + 1, c.cp});
    }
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
