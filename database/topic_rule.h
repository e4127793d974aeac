// Which entry a topic names (TALEMO NAME TOPIC, as `man chmod`): the
// viewer applies the rule to the database it opens, the starter to every
// database of the shelf. In this order: the first entry whose title in
// capitals equals the topic in capitals, the first whose title starts with
// it, the entry that holds the anchor whose key is the topic's lookup text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "platform/dos_files.h"

namespace talemo {

// The entry (from 1) that the titles of `records` give the topic, 0 when
// none does: then the anchor decides.
int TitleTopicEntry(const std::vector<IndexRecord>& records, std::string_view topic);

// The entry (from 1) whose lines hold the anchor line of `key` (the line
// before its LineAfterAnchor), 0 when none does.
int AnchorEntry(const std::vector<IndexRecord>& records, const KeyRecord& key);

// The key record of the open key file `handle` (of `count` records) whose
// KeyText is `lookup` (a lookup text, FormLookupText), by the links' own
// halving search; nothing when none is or a record cannot be read.
std::optional<KeyRecord> FindKeyRecord(DosFiles& files, DosHandle handle, int32_t count,
                                       std::string_view lookup);

}  // namespace talemo
