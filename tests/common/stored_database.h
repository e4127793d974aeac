// Reading back what a program left of a database, through the product's
// own record readers: a test sees the records every reader of the
// database meets, and a file the readers refuse comes back with their
// words rather than as records decoded from whatever bytes are there.
// TestDatabase (test_database.h) is the writing side (tests/common).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "database/record_files.h"
#include "database/records.h"
#include "platform/dos_files.h"
#include "platform/environment.h"

namespace talemo::testing_support {

struct StoredIndex {
  // Records 1 to N, titles without the spaces that fill them (a build
  // stores "More" as "More" and 74 spaces; a test names "More").
  std::vector<IndexRecord> entries;
  TrailerRecord trailer;  // as stored, the description with its filling
  std::string problem;    // what the readers refused; empty when none
  [[nodiscard]] bool ok() const { return problem.empty(); }
};

struct StoredKeys {
  std::vector<KeyRecord> keys;  // in file order, KeyText as stored
  std::string problem;
  [[nodiscard]] bool ok() const { return problem.empty(); }
};

namespace stored_detail {

// Opens `name`, hands the handle to `read` and closes it again; a file
// that does not open is the problem.
template <typename Read>
std::string WithOpenFile(DosFiles& files, std::string_view name, Read read) {
  DosHandle handle = kNoHandle;
  if (files.Open(name, OpenMode::kRead, &handle) != 0)
    return std::string(name) + ": cannot be opened";
  DbResult r = read(handle);
  (void)files.Close(handle);
  return r.ok() ? std::string() : std::string(name) + ": " + r.problem;
}

}  // namespace stored_detail

// The index `name` as the readers take it: its shape checked (the size a
// multiple of a record, the trailer last, a TextWidth that is a number),
// then every entry.
inline StoredIndex ReadStoredIndex(DosFiles& files, std::string_view name) {
  StoredIndex index;
  index.problem = stored_detail::WithOpenFile(files, name, [&](DosHandle handle) {
    IndexShape shape;
    DbResult r = ReadIndexShape(files, handle, &shape);
    if (!r.ok()) return r;
    index.trailer = shape.trailer;
    r = ReadIndexRecords(files, handle, 1, shape.entries, &index.entries);
    for (IndexRecord& e : index.entries) e.Title = std::string(TrimFill(e.Title));
    return r;
  });
  return index;
}

// The key file `name`: its size checked, then every record.
inline StoredKeys ReadStoredKeys(DosFiles& files, std::string_view name) {
  StoredKeys found;
  found.problem = stored_detail::WithOpenFile(files, name, [&](DosHandle handle) {
    int32_t count = 0;
    DbResult r = CountKeyRecords(files, handle, &count);
    for (int32_t k = 1; r.ok() && k <= count; ++k) {
      KeyRecord key;
      r = ReadKeyRecord(files, handle, k, &key);
      if (r.ok()) found.keys.push_back(key);
    }
    return r;
  });
  return found;
}

// The same for a host file, for a test that ran a program on files
// rather than on the headless PC.
inline StoredIndex ReadStoredIndex(const std::filesystem::path& host_path) {
  HostEnvironment environment;
  HostDosFiles files(environment);
  return ReadStoredIndex(files, std::filesystem::absolute(host_path).string());
}
inline StoredKeys ReadStoredKeys(const std::filesystem::path& host_path) {
  HostEnvironment environment;
  HostDosFiles files(environment);
  return ReadStoredKeys(files, std::filesystem::absolute(host_path).string());
}

}  // namespace talemo::testing_support
