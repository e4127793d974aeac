// Titles for the command line, and a topic in the titles' characters.
#include "starter/titles.h"

#include <algorithm>
#include <cstdio>

#include "database/database_opening.h"
#include "database/record_files.h"
#include "database/records.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"

namespace talemo {

int ListTitles(Platform& pc, const std::string& index_name) {
  std::string bytes;
  if (int e = ReadWholeFile(pc.files(), index_name, &bytes)) {
    pc.Report("TALEMO: " + index_name + ": " + DosErrorText(e));
    return 1;
  }
  const std::size_t records = bytes.size() / index_layout::kRecordSize;
  if (records < 1) {
    pc.Report("TALEMO: " + index_name + ": not a database index (shorter than one record)");
    return 1;
  }
  // The last record must be the trailer: an index cut short before it
  // would list its last entry as no entry and lose it.
  DosHandle handle = kNoHandle;
  IndexTrailer trailer;
  const IndexOpening opening =
      OpenIndexFile(pc.files(), index_name, IndexCheck::kTrailer, &handle, &trailer);
  if (!opening.ok()) {
    pc.Report("TALEMO: " + index_name + ": " +
              (opening.open_error != 0 ? std::string("cannot be opened") : opening.shape.problem));
    return 1;
  }
  (void)pc.files().Close(handle);
  // The last record is the trailer, no entry.
  const std::size_t entries = std::min<std::size_t>(records - 1, kMaxEntries);
  for (std::size_t i = 0; i < entries; ++i) {
    IndexBytes record{};
    std::copy_n(bytes.data() + i * index_layout::kRecordSize, record.size(), record.begin());
    const IndexRecord entry = DecodeIndexRecord(record);
    pc.Output(std::to_string(i + 1) + "\t" + Cp437ToUtf8(TrimFill(entry.Title)));
  }
  return 0;
}

namespace {

// The character of `utf8` that starts at byte `at`: its code-page-437 code
// (0 when the PC lacks it or the sequence is broken), its bytes, and
// whether they are one whole UTF-8 character.
struct TypedCharacter {
  uint8_t code = 0;
  std::size_t length = 1;
  bool whole = true;
  // A byte below 128 stands for itself, NUL too.
  bool Known() const { return code != 0 || (length == 1 && whole); }
};

TypedCharacter CharacterAt(std::string_view utf8, std::size_t at) {
  const auto lead = static_cast<uint8_t>(utf8[at]);
  if (lead < 0x80) return {lead, 1, true};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  char32_t cp = lead & (0x3F >> (length - 1));
  std::size_t k = 1;
  for (; k < length && at + k < utf8.size(); ++k) {
    const auto c = static_cast<uint8_t>(utf8[at + k]);
    if ((c & 0xC0) != 0x80) break;
    cp = cp << 6 | (c & 0x3F);
  }
  const bool whole = length > 1 && k == length;
  return {whole ? UnicodeToCp437(cp) : uint8_t{0}, k, whole};
}

}  // namespace

std::string TopicInPcCharacters(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const TypedCharacter c = CharacterAt(utf8, i);
    out.push_back(c.Known() ? static_cast<char>(c.code) : '?');
    i += c.length;
  }
  return out;
}

std::string CharacterWithoutPcForm(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const TypedCharacter c = CharacterAt(utf8, i);
    if (!c.Known()) {
      if (c.whole) return "\"" + std::string(utf8.substr(i, c.length)) + "\"";
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<uint8_t>(utf8[i]));
      return std::string("the byte ") + hex + " (no UTF-8)";
    }
    i += c.length;
  }
  return {};
}

}  // namespace talemo
