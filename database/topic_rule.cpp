// The topic rule over titles and keys.
#include "database/topic_rule.h"

#include "database/key_search.h"
#include "database/record_files.h"
#include "platform/capitals.h"

namespace talemo {

int TitleTopicEntry(const std::vector<IndexRecord>& records, std::string_view topic) {
  const std::string wanted = Capitals(topic);
  // Every title starts with an empty string, so without this return an empty topic would name
  // entry 1 of a non-empty list.
  if (wanted.empty()) return 0;
  int prefix = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string title = Capitals(TrimFill(records[i].Title));
    const int entry = static_cast<int>(i) + 1;
    if (title == wanted) return entry;
    // The first prefix match is only remembered, because a later exact title still wins: for CH,
    // the titles CHMOD and CH give entry 2.
    if (prefix == 0 && title.starts_with(wanted)) prefix = entry;
  }
  return prefix;
}

int AnchorEntry(const std::vector<IndexRecord>& records, const KeyRecord& key) {
  const int64_t anchor_line = int64_t{key.LineAfterAnchor} - 1;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int64_t first = records[i].FirstLine;
    if (anchor_line >= first && anchor_line < first + records[i].LineCount) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

std::optional<KeyRecord> FindKeyRecord(DosFiles& files, DosHandle handle, int32_t count,
                                       std::string_view lookup) {
  if (lookup.empty()) return std::nullopt;
  KeyRecord record;
  // Each probe overwrites record, so the result relies on the search ending at its match.
  const int n = SearchKeyRecords(count, [&](int k, int* result) {
    if (!ReadKeyRecord(files, handle, k, &record).ok()) return false;
    *result = CompareLookupText(lookup, TrimFill(record.KeyText));
    return true;
  });
  if (n == 0) return std::nullopt;
  return record;
}

}  // namespace talemo
