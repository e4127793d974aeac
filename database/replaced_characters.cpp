// Writing and reading NAME.CHR, and lines with their characters put back.
#include "database/replaced_characters.h"

#include <algorithm>

#include "database/records.h"
#include "database/source_charset.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"

namespace talemo {

namespace {

using namespace chr_layout;

// Stores a list of replaced characters as a binary file of fixed-size records, reads it back, and
// uses it to turn a text line into UTF-8 with the original characters in place. Read takes the
// header first, has CheckHeader hold it against the file's size and the text's shape, then passes
// the records to DecodeRecords. The order that DecodeRecords enforces is what lets OfLine find a
// line by binary search. Matches and EncodeRestoredLine work on one line's characters, turning
// columns from 1 into byte positions from 0.
DbResult Failure(std::string what, int error = 0) {
  return DbResult{error, error ? what + " (" + DosErrorText(error) + ")" : std::move(what)};
}

std::string EncodeRecord(const ReplacedCharacter& c) {
  std::string bytes(kRecordSize, '\0');
  PutInt32(bytes.data() + kLineOffset, c.line);
  PutInt16(bytes.data() + kColumnOffset, c.column);
  // Low byte first: U+2010 goes out as 10 20 00. Three bytes are enough for every code point up to
  // U+10FFFF.
  for (std::size_t i = 0; i < kCodePointWidth; ++i)
    bytes[kCodePointOffset + i] = static_cast<char>((c.cp >> (8 * i)) & 0xFF);
  bytes[kShownOffset] = static_cast<char>(c.shown);
  return bytes;
}

ReplacedCharacter DecodeRecord(const char* bytes) {
  ReplacedCharacter c;
  c.line = GetInt32(bytes + kLineOffset);
  c.column = GetInt16(bytes + kColumnOffset);
  // The cast to uint8_t comes first because char may be signed: a byte such as 0x90 would
  // otherwise widen with its high bits set and spoil the rest of the code point.
  for (std::size_t i = 0; i < kCodePointWidth; ++i)
    c.cp |= static_cast<char32_t>(static_cast<uint8_t>(bytes[kCodePointOffset + i])) << (8 * i);
  c.shown = static_cast<uint8_t>(bytes[kShownOffset]);
  return c;
}

// Strict order: two characters at the same place are not before each other, so DecodeRecords
// refuses duplicates along with descending records.
bool Before(const ReplacedCharacter& a, const ReplacedCharacter& b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// A character the source may have held and a text cannot: no ASCII, no
// surrogate, nothing past Unicode.
bool PlausibleCodePoint(char32_t cp) {
  // The upper bound matters because the three stored bytes can hold values up to 0xFFFFFF.
  return cp >= 0x80 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

}  // namespace

DbResult WriteReplacedCharacters(DosFiles& files, std::string_view name, int width,
                                 int32_t text_lines,
                                 const std::vector<ReplacedCharacter>& characters) {
  std::string bytes(kHeaderSize, '\0');
  std::copy(kMagic.begin(), kMagic.end(), bytes.begin() + kMagicOffset);
  PutInt16(bytes.data() + kVersionOffset, kVersion);
  PutInt16(bytes.data() + kTextWidthOffset, static_cast<int16_t>(width));
  PutInt32(bytes.data() + kTextLinesOffset, text_lines);
  PutInt32(bytes.data() + kCountOffset, static_cast<int32_t>(characters.size()));
  bytes.reserve(kHeaderSize + characters.size() * kRecordSize);
  for (const ReplacedCharacter& c : characters) bytes += EncodeRecord(c);
  if (int e = WriteWholeFile(files, name, bytes)) return Failure("cannot be written", e);
  return {};
}

namespace {

// The header's fields against the file's size and the text's shape; the
// number of records in `count`.
DbResult CheckHeader(const std::string& header, int64_t size, int width, int64_t text_lines,
                     int64_t* count) {
  *count = GetInt32(header.data() + kCountOffset);
  const int64_t file_width = GetInt16(header.data() + kTextWidthOffset);
  const int64_t file_lines = GetInt32(header.data() + kTextLinesOffset);
  if (header.compare(kMagicOffset, kMagicWidth, kMagic) != 0 ||
      GetInt16(header.data() + kVersionOffset) != kVersion)
    return Failure("not a file of replaced characters (its first bytes are not TCHR 1)");
  // The size must match exactly: 3 records need 16 + 3 * 10 = 46 bytes. The product is taken in 64
  // bits, so no Count can overflow it. Read relies on this check before it sizes its buffer by
  // Count.
  if (*count < 0 ||
      size != static_cast<int64_t>(kHeaderSize) + *count * static_cast<int64_t>(kRecordSize))
    return Failure("its size is not that of the " + std::to_string(*count) +
                   " characters its header gives");
  if (file_width != width || file_lines != text_lines)
    return Failure("it was made for a text of " + std::to_string(file_lines) + " lines of " +
                   std::to_string(file_width) + " characters, the text file has " +
                   std::to_string(text_lines) + " of " + std::to_string(width));
  // Each place of the text holds at most one character, so no more than
  // the text's places are ever read.
  if (*count > text_lines * width)
    return Failure("it names " + std::to_string(*count) + " characters, more than the text has");
  return {};
}

// The records, each checked against the text's shape and the one before.
DbResult DecodeRecords(const std::string& records, int width, int64_t text_lines,
                       std::vector<ReplacedCharacter>* characters) {
  characters->reserve(records.size() / kRecordSize);
  for (std::size_t i = 0; i < records.size(); i += kRecordSize) {
    const ReplacedCharacter c = DecodeRecord(records.data() + i);
    // Counted from 1 for the message: the record at byte 20 is character 3.
    const std::string where = "character " + std::to_string(i / kRecordSize + 1);
    if (c.line < 1 || c.line > text_lines)
      return Failure(where + " names line " + std::to_string(c.line) + ", past the text's " +
                     std::to_string(text_lines));
    if (c.column < 1 || c.column > width)
      return Failure(where + " names column " + std::to_string(c.column) + " of line " +
                     std::to_string(c.line) + ", past its " + std::to_string(width));
    if (!PlausibleCodePoint(c.cp)) return Failure(where + " is no character a source can hold");
    if (!characters->empty() && !Before(characters->back(), c))
      return Failure(where + " is out of order");
    characters->push_back(c);
  }
  return {};
}

}  // namespace

DbResult ReplacedCharacters::Read(DosFiles& files, std::string_view name, int width,
                                  int64_t text_lines) {
  // Emptied before anything can fail, so a failed Read does not leave the characters of an earlier
  // file behind.
  characters_.clear();
  DosHandle handle = kNoHandle;
  if (int e = files.Open(name, OpenMode::kRead, &handle)) return Failure("cannot be opened", e);
  int64_t size = 0, count = 0;
  std::string header(kHeaderSize, '\0'), records;
  std::size_t got = 0;
  DbResult result;
  // The first failure ends the chain but does not return, so every path after a successful Open
  // reaches the Close below.
  if (int e = files.Size(handle, &size)) {
    result = Failure("cannot be read", e);
  } else if (size < static_cast<int64_t>(kHeaderSize)) {
    result = Failure("shorter than its header");
  } else if (int r = files.Read(handle, header.data(), kHeaderSize, &got);
             r || got != kHeaderSize) {
    // A short read without an error code also lands here; r is then 0 and the message carries no
    // error text.
    result = Failure("cannot be read", r);
  } else {
    result = CheckHeader(header, size, width, text_lines, &count);
  }
  if (result.ok()) {
    records.resize(static_cast<std::size_t>(count) * kRecordSize);
    if (int r = files.Read(handle, records.data(), records.size(), &got);
        r || got != records.size())
      result = Failure("cannot be read", r);
  }
  (void)files.Close(handle);
  if (!result.ok()) return result;
  std::vector<ReplacedCharacter> characters;
  // Decoded into a local list, so a bad record halfway through leaves characters_ empty, not
  // partly filled.
  if (DbResult r = DecodeRecords(records, width, text_lines, &characters); !r.ok()) return r;
  characters_ = std::move(characters);
  return {};
}

std::span<const ReplacedCharacter> ReplacedCharacters::OfLine(int64_t line) const {
  const auto first =
      std::lower_bound(characters_.begin(), characters_.end(), line,
                       [](const ReplacedCharacter& c, int64_t n) { return c.line < n; });
  auto last = first;
  while (last != characters_.end() && last->line == line) ++last;
  return {first, last};
}

DbResult ReplacedCharacters::Matches(int64_t line, std::string_view text) const {
  for (const ReplacedCharacter& c : OfLine(line)) {
    const auto at = static_cast<std::size_t>(c.column - 1);
    // A line too short to reach the column counts as a mismatch. The byte is compared unsigned,
    // since codes such as 0xF9 would be negative in a signed char.
    if (at >= text.size() || static_cast<uint8_t>(text[at]) != c.shown)
      return Failure("line " + std::to_string(line) + ", column " + std::to_string(c.column) +
                     " does not hold the character it names there");
  }
  return {};
}

void EncodeRestoredLine(std::string_view line, std::span<const ReplacedCharacter> replaced,
                        std::string* out) {
  if (replaced.empty()) {
    EncodeSourceLine(line, out);
    return;
  }
  out->clear();
  // EncodeSourceLine clears its output, so each stretch is encoded here and then appended.
  std::string piece;
  std::size_t done = 0;
  for (const ReplacedCharacter& c : replaced) {
    const auto at = static_cast<std::size_t>(c.column - 1);
    // Skips a character that is out of order, repeated or past the line's end, which also keeps at
    // - done from wrapping below zero. Column 0 becomes a huge position and is skipped too.
    if (at < done || at >= line.size()) continue;
    // For "a-b" with U+2010 at column 2, this adds "a", the next step adds E2 80 90, and "b"
    // follows after the loop.
    EncodeSourceLine(line.substr(done, at - done), &piece);
    *out += piece;
    AppendUtf8(*out, c.cp);
    done = at + 1;
  }
  // When the last column was replaced, done equals the line's length and the rest is empty.
  EncodeSourceLine(line.substr(done), &piece);
  *out += piece;
}

}  // namespace talemo
