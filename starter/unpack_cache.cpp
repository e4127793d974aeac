// The unpack cache's directory, entry names and size cap.
#include "starter/unpack_cache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/dos_error.h"

namespace talemo {

namespace {

// Names, dates and trims the cached unpacked files in the user's cache directory. An entry name
// joins a readable base, a hash of the archive's path and a hash of its stamp, so a changed
// archive gets a new name while the path part stays the same. Trimming relies on that to recognise
// superseded entries, and on the file times that touching an entry renews to remove the longest
// unused first. It also clears abandoned unpack directories.
constexpr std::string_view kEntryEnding = ".DB";

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 1469598103934665603ULL;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// Always 16 digits with leading zeros; PathPart cuts names by this fixed width.
std::string Hex(uint64_t v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
  return buffer;
}

// Makes the missing directories of `path`, each private (0700), as the
// base directory rules ask of the directories they name.
bool MakeDirectories(DosFiles& files, const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    int attributes = 0;
    if (files.GetAttributes(part, &attributes) == dos::kOk) {
      if (!(attributes & attr::kDirectory)) return false;
      continue;
    }
    if (files.MakeDirectory(part) != dos::kOk) return false;
    (void)files.SetPermissions(part, 0700);
  }
  return true;
}

constexpr std::string_view kRecordEnding = ".ID";

// What RecordCacheEntry keeps of an entry.
std::string EntryRecord(const FileFacts& facts) {
  return std::to_string(facts.inode) + " " + std::to_string(facts.device) + " " +
         std::to_string(facts.size) + " " + std::to_string(facts.status_changed_ns) + "\n";
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year. For 1970-01-01, y
  // becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The path hash part of an entry name: what follows the base and "-".
std::string PathPart(const std::string& entry) {
  // Counted from the last dash, because the base may hold dashes too. In "GUIDE-", 16 digits, "-",
  // 16 digits, ".DB" the last dash is at 22 and the part starts at 6. Names too short for this
  // give an empty string.
  const auto last = entry.rfind('-');
  if (last == std::string::npos || last < 17) return {};
  return entry.substr(last - 16, 16);
}

// The clock's date and time as seconds since 1970, the unit of file times.
int64_t NowSeconds(Platform& pc) {
  const Date d = pc.clock().Today();
  const TimeOfDay t = pc.clock().Time();
  return DaysFromCivil(d.year, d.month, d.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// A private unpack directory that a starter killed outright (SIGKILL, a
// power cut) left behind, holding part of a text file. One whose files have
// not been written for two days belongs to no running unpack: an unpack
// writes all the time, and two days are more than any clock's time zone.
bool IsLeftoverUnpack(Platform& pc, const std::string& path) {
  constexpr int64_t kQuietSeconds = 2 * 86400;
  std::vector<std::string> names;
  if (pc.files().ListDirectory(path, &names) != dos::kOk) return false;
  const int64_t now = NowSeconds(pc);
  if (names.empty()) {
    // Killed before its first file was made: the directory's own time is
    // the only one there is.
    FileFacts facts;
    return pc.files().Inspect(path, &facts) == dos::kOk &&
           facts.kind == FileFacts::Kind::kDirectory &&
           now - facts.changed_ns / 1'000'000'000 >= kQuietSeconds;
  }
  for (const std::string& name : names) {
    DosHandle h = kNoHandle;
    if (pc.files().Open(path + "/" + name, OpenMode::kRead, &h) != dos::kOk) return false;
    int64_t time = 0;
    const bool ok = pc.files().GetTime(h, &time) == dos::kOk;
    (void)pc.files().Close(h);
    if (!ok || now - time < kQuietSeconds) return false;
  }
  return true;
}

}  // namespace

std::string CacheDirectory(Platform& pc, std::string* problem) {
  std::string base = pc.environment().Get("XDG_CACHE_HOME").value_or("");
  // Relative values are to be ignored, as the base directory rules say.
  if (base.empty() || base[0] != '/') {
    const std::string home = pc.environment().Get("HOME").value_or("");
    if (home.empty() || home[0] != '/') {
      *problem = "no cache directory can be made (see XDG_CACHE_HOME, HOME)";
      return {};
    }
    base = home + "/.cache";
  }
  std::string dir = base + "/talemo";
  if (!MakeDirectories(pc.files(), dir)) {
    *problem = dir + ": the cache directory cannot be made";
    return {};
  }
  FileFacts facts;
  if (int e = pc.files().Inspect(dir, &facts)) {
    *problem = dir + ": " + DosErrorText(e);
    return {};
  }
  if (facts.kind != FileFacts::Kind::kDirectory || !facts.mine) {
    *problem = dir + (facts.kind != FileFacts::Kind::kDirectory
                          ? ": the cache directory is a link or no directory; not used"
                          : ": the cache directory is another user's; not used");
    return {};
  }
  if ((facts.permissions & 022) != 0) {
    *problem = dir + ": others may write in the cache directory; not used";
    return {};
  }
  // Made by a version that let everyone read the entries.
  if ((facts.permissions & 077) != 0) (void)pc.files().SetPermissions(dir, 0700);
  return dir;
}

void RecordCacheEntry(Platform& pc, const std::string& entry) {
  FileFacts facts;
  if (pc.files().Inspect(entry, &facts) != dos::kOk) return;
  (void)ReplaceWholeFile(pc.files(), entry + std::string(kRecordEnding), EntryRecord(facts));
}

bool CacheEntryIntact(Platform& pc, const std::string& entry) {
  FileFacts facts;
  if (pc.files().Inspect(entry, &facts) != dos::kOk || facts.kind != FileFacts::Kind::kFile ||
      !facts.mine)
    return false;
  std::string record;
  bool cut = false;
  return ReadSmallFile(pc.files(), entry + std::string(kRecordEnding), 128, &record, &cut) ==
             dos::kOk &&
         !cut && record == EntryRecord(facts);
}

std::string CacheEntryName(const std::string& archive_path, const CacheStamp& stamp) {
  std::string base = archive_path.substr(archive_path.find_last_of('/') + 1);
  // A dot in first place is not taken as the start of an extension, so the base does not become
  // empty.
  if (auto dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  for (char& c : base) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    if (!plain) c = '_';
  }
  base = base.substr(0, 32);
  // The blanks keep the figures apart: sizes 1 and 23 must not hash like 12 and 3.
  const std::string figures =
      std::to_string(stamp.archive_size) + " " + std::to_string(stamp.archive_time) + " " +
      std::to_string(stamp.member_size) + " " + std::to_string(stamp.member_crc);
  return base + "-" + Hex(Fnv1a(archive_path)) + "-" + Hex(Fnv1a(figures)) +
         std::string(kEntryEnding);
}

void TouchCacheEntry(Platform& pc, const std::string& entry) {
  const int64_t now = NowSeconds(pc);
  DosHandle h = kNoHandle;
  if (pc.files().Open(entry, OpenMode::kRead, &h) != dos::kOk) return;
  (void)pc.files().SetTime(h, now);
  (void)pc.files().Close(h);
  RecordCacheEntry(pc, entry);
}

void TrimCache(Platform& pc, const std::string& directory, const std::string& keep,
               uint64_t cap_bytes) {
  DosFiles& files = pc.files();
  std::vector<std::string> names;
  if (files.ListDirectory(directory, &names) != dos::kOk) return;
  struct Entry {
    bool stale;
    int64_t time;
    uint64_t size;
    std::string path;
  };
  std::vector<Entry> entries;
  uint64_t total = 0;
  const std::string keep_name = keep.substr(keep.rfind('/') + 1);
  const std::string keep_path = PathPart(keep_name);
  for (const std::string& name : names) {
    if (name.rfind("unpack-", 0) == 0) {
      if (IsLeftoverUnpack(pc, directory + "/" + name))
        (void)files.RemoveTree(directory + "/" + name);
      continue;
    }
    if (name.size() < kEntryEnding.size() ||
        name.compare(name.size() - kEntryEnding.size(), kEntryEnding.size(), kEntryEnding) != 0 ||
        PathPart(name).empty())
      continue;
    const std::string path = directory + "/" + name;
    DosHandle h = kNoHandle;
    if (files.Open(path, OpenMode::kRead, &h) != dos::kOk) continue;
    int64_t size = 0, time = 0;
    const bool ok = files.Size(h, &size) == dos::kOk && files.GetTime(h, &time) == dos::kOk;
    (void)files.Close(h);
    if (!ok) continue;
    total += static_cast<uint64_t>(size);
    if (name == keep_name) continue;
    entries.push_back({PathPart(name) == keep_path, time, static_cast<uint64_t>(size), path});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.stale != b.stale ? a.stale : a.time < b.time;
  });
  for (const Entry& e : entries) {
    if (total <= cap_bytes && !e.stale) break;
    if (files.Delete(e.path) == dos::kOk) total -= e.size;
    (void)files.Delete(e.path + std::string(kRecordEnding));
  }
}

}  // namespace talemo
