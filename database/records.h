// The records of the database files, byte for byte: IndexRecord and
// TrailerRecord (index file ".NDX"), KeyRecord (key file ".KEY") and the
// fixed-width lines of the text file (".DB"). Every record is encoded into
// and decoded from a plain byte array through the offsets below, never by
// copying a struct, so no compiler padding or host byte order can leak in.
//
// Encodings shared by all files: character fields are filled with spaces
// (32) on the right, cut at their width, no terminating zero; integers are
// little-endian, 16-bit signed, 32-bit signed two's complement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talemo {

// Index file: record k (from 1) at byte (k - 1) * 88; records 1 to N are
// IndexRecords, record N + 1 is the TrailerRecord.
//
//   IndexRecord                         TrailerRecord
//   off  width  field                   off  width  field
//    0   78 ch  Title                    0   43 ch  Filler (code 127)
//   78   32-bit FirstLine               43    3 ch  TextWidth ("  5", "100")
//   82   16-bit LineCount               46   32 ch  Description
//   84   16-bit Bookmark                78   32-bit FirstLine (1)
//   86   16-bit Reserved (0)            82   16-bit LineCount (1)
//                                       84   16-bit Bookmark (1)
//                                       86   16-bit Reserved (0)
namespace index_layout {
inline constexpr std::size_t kRecordSize = 88;
inline constexpr std::size_t kTitleOffset = 0, kTitleWidth = 78;
inline constexpr std::size_t kFirstLineOffset = 78;
inline constexpr std::size_t kLineCountOffset = 82;
inline constexpr std::size_t kBookmarkOffset = 84;
inline constexpr std::size_t kReservedOffset = 86;
inline constexpr std::size_t kFillerOffset = 0, kFillerWidth = 43;
inline constexpr char kFillerChar = 127;
inline constexpr std::size_t kTextWidthOffset = 43, kTextWidthWidth = 3;
inline constexpr std::size_t kDescriptionOffset = 46, kDescriptionWidth = 32;
}  // namespace index_layout

// Key file: record k (from 1) at byte (k - 1) * 46.
//
//   KeyRecord
//   off  width  field
//    0   40 ch  KeyText (formed by FormKeyText)
//   40   32-bit LineAfterAnchor (anchor line + 1)
//   44   16-bit WindowLines
namespace key_layout {
inline constexpr std::size_t kRecordSize = 46;
inline constexpr std::size_t kKeyTextOffset = 0, kKeyTextWidth = 40;
inline constexpr std::size_t kLineAfterAnchorOffset = 40;
inline constexpr std::size_t kWindowLinesOffset = 44;
}  // namespace key_layout

// Text file: line n (from 1) is the W bytes at byte (n - 1) * W.
namespace text_layout {
inline constexpr int kMaxWidth = 999;     // TextWidth has three digits
inline constexpr int kDefaultWidth = 78;  // what readers use for "  0"
}  // namespace text_layout

// What the 16-bit counts of the formats can hold.
inline constexpr int32_t kMaxEntries = 32767;
inline constexpr int32_t kMaxEntryLines = 32767;
inline constexpr int32_t kMaxKeyRecords = 32767;

// The entry marker that separates entries in the source file.
inline constexpr std::string_view kEntryMarker = "@#$";

using IndexBytes = std::array<char, index_layout::kRecordSize>;
using KeyBytes = std::array<char, key_layout::kRecordSize>;

struct IndexRecord {
  std::string Title;      // encoded cut or space-filled to 78
  int32_t FirstLine = 1;  // the entry's title line in the text file
  int16_t LineCount = 0;
  int16_t Bookmark = 1;
  int16_t Reserved = 0;
  bool operator==(const IndexRecord&) const = default;
};

struct TrailerRecord {
  // The three TextWidth characters as stored; ParseTextWidth reads them.
  std::string TextWidth = "  0";
  std::string Description;  // encoded cut or space-filled to 32
  int32_t FirstLine = 1;
  int16_t LineCount = 1;
  int16_t Bookmark = 1;
  int16_t Reserved = 0;
  bool operator==(const TrailerRecord&) const = default;
};

struct KeyRecord {
  std::string KeyText;  // encoded cut or space-filled to 40
  int32_t LineAfterAnchor = 0;
  int16_t WindowLines = 0;
  bool operator==(const KeyRecord&) const = default;
};

// --- Fields. ---
// `text` cut to `width` bytes or filled with spaces up to it.
std::string FixedField(std::string_view text, std::size_t width);
// A field without the spaces that fill it on the right.
std::string_view TrimFill(std::string_view field);

// --- Records. ---
IndexBytes EncodeIndexRecord(const IndexRecord& record);
IndexRecord DecodeIndexRecord(const IndexBytes& bytes);  // Title keeps all 78 bytes

// A trailer for width W (0 to 999) and a description.
TrailerRecord MakeTrailer(int width, std::string_view description);
IndexBytes EncodeTrailerRecord(const TrailerRecord& record);
TrailerRecord DecodeTrailerRecord(const IndexBytes& bytes);  // Description keeps 32 bytes
// "  5" for 5; the width must be 0 to 999.
std::string FormatTextWidth(int width);
// The width readers use: the number after the leading spaces, 78 for 0.
// False (and `width` untouched) when the three characters are not a
// number: anything but leading spaces, then digits, then trailing spaces.
[[nodiscard]] bool ParseTextWidth(std::string_view text_width, int* width);

KeyBytes EncodeKeyRecord(const KeyRecord& record);
KeyRecord DecodeKeyRecord(const KeyBytes& bytes);  // KeyText keeps all 40 bytes

// --- Text lines. ---
// One text-file line of width W: the line cut or filled with spaces to W.
std::string EncodeTextLine(std::string_view line, int width);

// --- Keys. ---
// The KeyText of an anchor: spaces outside double quotes removed (each '"'
// flips the "inside" state and stays), a to z in capitals, cut to 40 and
// filled with spaces to 40.
std::string FormKeyText(std::string_view anchor_text);
// The same without the cut and fill: the text a link is looked up by.
std::string FormLookupText(std::string_view link_text);
// Key order: the 40 KeyText bytes compared as unsigned values (both texts
// taken as filled to 40). Result <0, 0, >0.
int CompareKeyText(std::string_view a, std::string_view b);
// Strict weak order for sorting KeyRecords.
bool KeyLess(const KeyRecord& a, const KeyRecord& b);

// --- Little-endian fields, for readers of raw bytes. ---
int16_t GetInt16(const char* bytes);
int32_t GetInt32(const char* bytes);
void PutInt16(char* bytes, int16_t value);
void PutInt32(char* bytes, int32_t value);

}  // namespace talemo
