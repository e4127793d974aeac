// Encoding and decoding of the database records through their layout
// offsets, and the KeyText rule with its byte order.
#include "database/records.h"

#include <algorithm>
#include <cstring>

#include "platform/capitals.h"
#include "primitives/text_fields.h"

namespace talemo {

namespace {

// Exactly `width` bytes are written whatever the length of `text`, so a field never spills into
// its neighbour: at width 3, "ab" becomes "ab " and "abcd" becomes "abc".
void PutField(char* out, std::string_view text, std::size_t width) {
  std::size_t n = std::min(text.size(), width);
  // An empty view may carry a null pointer, which memcpy must not see.
  if (n > 0) std::memcpy(out, text.data(), n);
  std::memset(out + n, ' ', width - n);
}

// Copies by length, so fill spaces and zero bytes survive and encoding the result again gives the
// same bytes. Use TrimFill where the fill is unwanted.
std::string GetField(const char* in, std::size_t width) { return std::string(in, width); }

}  // namespace

int16_t GetInt16(const char* bytes) {
  // Read as unsigned, because a signed char of 0x80 or more would sign-extend and spoil the bytes
  // above it. 2C 01 gives 300, FF FF gives -1.
  auto b = reinterpret_cast<const unsigned char*>(bytes);
  return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
}

int32_t GetInt32(const char* bytes) {
  auto b = reinterpret_cast<const unsigned char*>(bytes);
  // Each byte is widened before its shift, as a top byte of 0x80 or more shifted by 24 would not
  // fit a signed int.
  uint32_t v =
      uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
  return static_cast<int32_t>(v);
}

void PutInt16(char* bytes, int16_t value) {
  // The shifts work on the unsigned bit pattern, so negative values need no special case: -2 is
  // 0xFFFE and is stored as FE FF.
  auto v = static_cast<uint16_t>(value);
  bytes[0] = static_cast<char>(v & 0xFF);
  bytes[1] = static_cast<char>(v >> 8);
}

void PutInt32(char* bytes, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string FixedField(std::string_view text, std::size_t width) {
  std::string field(width, ' ');
  if (!text.empty()) std::memcpy(field.data(), text.data(), std::min(text.size(), width));
  return field;
}

// The result is a view into the caller's bytes and must not outlive them. Leading and inner spaces
// stay; a field of nothing but spaces gives an empty view.
std::string_view TrimFill(std::string_view field) {
  std::size_t end = field.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1);
}

IndexBytes EncodeIndexRecord(const IndexRecord& record) {
  using namespace index_layout;
  // The five fields cover all 88 bytes (78 + 4 + 2 + 2 + 2), so no byte depends on the zero fill.
  IndexBytes bytes{};
  PutField(bytes.data() + kTitleOffset, record.Title, kTitleWidth);
  PutInt32(bytes.data() + kFirstLineOffset, record.FirstLine);
  PutInt16(bytes.data() + kLineCountOffset, record.LineCount);
  PutInt16(bytes.data() + kBookmarkOffset, record.Bookmark);
  PutInt16(bytes.data() + kReservedOffset, record.Reserved);
  return bytes;
}

IndexRecord DecodeIndexRecord(const IndexBytes& bytes) {
  using namespace index_layout;
  IndexRecord record;
  record.Title = GetField(bytes.data() + kTitleOffset, kTitleWidth);
  record.FirstLine = GetInt32(bytes.data() + kFirstLineOffset);
  record.LineCount = GetInt16(bytes.data() + kLineCountOffset);
  record.Bookmark = GetInt16(bytes.data() + kBookmarkOffset);
  record.Reserved = GetInt16(bytes.data() + kReservedOffset);
  return record;
}

std::string FormatTextWidth(int width) {
  // More than three digits would make the subtraction below wrap around to a huge count of spaces,
  // so the clamp must come first: 5 gives two spaces and "5", 1000 gives "999".
  width = std::clamp(width, 0, text_layout::kMaxWidth);
  std::string digits = std::to_string(width);
  return std::string(index_layout::kTextWidthWidth - digits.size(), ' ') + digits;
}

bool ParseTextWidth(std::string_view text_width, int* width) {
  std::size_t i = 0, n = text_width.size();
  while (i < n && text_width[i] == ' ') ++i;
  std::size_t digits_start = i;
  int value = 0;
  while (i < n && text_width[i] >= '0' && text_width[i] <= '9') {
    value = value * 10 + (text_width[i] - '0');
    ++i;
  }
  // An empty or blank field stops here, having no digits.
  if (i == digits_start || i - digits_start > index_layout::kTextWidthWidth) return false;
  while (i < n && text_width[i] == ' ') ++i;
  // Anything left after the trailing spaces fails before `width` is written: "1 2" stops at its
  // third character, while " 5 " passes as 5.
  if (i != n) return false;
  *width = value == 0 ? text_layout::kDefaultWidth : value;
  return true;
}

// The line and bookmark fields keep their struct defaults. Width 0 is stored as such and becomes
// 78 only when ParseTextWidth reads it.
TrailerRecord MakeTrailer(int width, std::string_view description) {
  TrailerRecord record;
  record.TextWidth = FormatTextWidth(width);
  record.Description = FixedField(description, index_layout::kDescriptionWidth);
  return record;
}

IndexBytes EncodeTrailerRecord(const TrailerRecord& record) {
  using namespace index_layout;
  IndexBytes bytes{};
  // TrailerRecord has no member for the Filler, so it is written here and dropped on decoding.
  std::memset(bytes.data() + kFillerOffset, kFillerChar, kFillerWidth);
  PutField(bytes.data() + kTextWidthOffset, record.TextWidth, kTextWidthWidth);
  PutField(bytes.data() + kDescriptionOffset, record.Description, kDescriptionWidth);
  PutInt32(bytes.data() + kFirstLineOffset, record.FirstLine);
  PutInt16(bytes.data() + kLineCountOffset, record.LineCount);
  PutInt16(bytes.data() + kBookmarkOffset, record.Bookmark);
  PutInt16(bytes.data() + kReservedOffset, record.Reserved);
  return bytes;
}

// Nothing is validated: any 88 bytes decode, even those of an ordinary entry, so the caller must
// check the Filler and TextWidth itself.
TrailerRecord DecodeTrailerRecord(const IndexBytes& bytes) {
  using namespace index_layout;
  TrailerRecord record;
  record.TextWidth = GetField(bytes.data() + kTextWidthOffset, kTextWidthWidth);
  record.Description = GetField(bytes.data() + kDescriptionOffset, kDescriptionWidth);
  record.FirstLine = GetInt32(bytes.data() + kFirstLineOffset);
  record.LineCount = GetInt16(bytes.data() + kLineCountOffset);
  record.Bookmark = GetInt16(bytes.data() + kBookmarkOffset);
  record.Reserved = GetInt16(bytes.data() + kReservedOffset);
  return record;
}

KeyBytes EncodeKeyRecord(const KeyRecord& record) {
  using namespace key_layout;
  KeyBytes bytes{};
  PutField(bytes.data() + kKeyTextOffset, record.KeyText, kKeyTextWidth);
  PutInt32(bytes.data() + kLineAfterAnchorOffset, record.LineAfterAnchor);
  PutInt16(bytes.data() + kWindowLinesOffset, record.WindowLines);
  return bytes;
}

KeyRecord DecodeKeyRecord(const KeyBytes& bytes) {
  using namespace key_layout;
  KeyRecord record;
  record.KeyText = GetField(bytes.data() + kKeyTextOffset, kKeyTextWidth);
  record.LineAfterAnchor = GetInt32(bytes.data() + kLineAfterAnchorOffset);
  record.WindowLines = GetInt16(bytes.data() + kWindowLinesOffset);
  return record;
}

std::string EncodeTextLine(std::string_view line, int width) {
  // A negative width counts as 0 and gives an empty line; cast directly to size_t it would ask for
  // an enormous string.
  return FixedField(line, static_cast<std::size_t>(std::max(width, 0)));
}

std::string FormLookupText(std::string_view link_text) {
  std::string text = StripSpaces(link_text);
  std::transform(text.begin(), text.end(), text.begin(), Capital);
  return text;
}

// Anchors that differ only after their first 40 formed characters get the same KeyText.
std::string FormKeyText(std::string_view anchor_text) {
  return FixedField(FormLookupText(anchor_text), key_layout::kKeyTextWidth);
}

int CompareKeyText(std::string_view a, std::string_view b) {
  constexpr std::size_t kWidth = key_layout::kKeyTextWidth;
  for (std::size_t i = 0; i < kWidth; ++i) {
    // A text shorter than 40 reads as filled with spaces, so an unfilled FormLookupText result can
    // be compared with a stored KeyText; bytes past 40 are ignored. The unsigned cast sorts codes
    // from 128 up after the ASCII ones on every platform.
    auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

// Only KeyText counts, so records with equal keys but different lines are equivalent, and an
// unstable sort may leave them in either order.
bool KeyLess(const KeyRecord& a, const KeyRecord& b) {
  return CompareKeyText(a.KeyText, b.KeyText) < 0;
}

}  // namespace talemo
