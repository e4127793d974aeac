// Reading the shelf's directories and putting a database on the user's
// shelf.
#include "authoring/shelf.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "authoring/file_copy.h"
#include "database/database_opening.h"
#include "database/record_files.h"
#include "dialog/data_files.h"
#include "platform/capitals.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace talemo {
namespace {

// The files a database may have, by extension; the index first.
constexpr std::string_view kIndex = ".NDX";
constexpr std::string_view kText = ".DB";
constexpr std::string_view kArchive = ".DBC";
constexpr std::string_view kKeys = ".KEY";
constexpr std::string_view kLookAlikes = ".CHR";
constexpr std::string_view kDatabaseFiles[] = {kIndex, kText, kArchive, kKeys, kLookAlikes};
// The work directory of an install, in the shelf directory: the prefix and
// six letters or digits.
constexpr std::string_view kInstallPrefix = ".install-";

std::string Failure(const std::string& name, int error) {
  return name + ": " + DosErrorText(error);
}

std::string Parent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The files of one directory by their names in capitals.
using Listing = std::map<std::string, std::string>;

// Where `name` of `listing` lies, when it lies in `real_directory` itself
// (a link to a file beside it is as good as the file).
bool InsideDirectory(Platform& pc, const std::string& path, const std::string& real_directory) {
  std::string real;
  return pc.files().ResolvePath(path, &real) == dos::kOk && Parent(real) == real_directory;
}

int64_t FileSize(Platform& pc, const std::string& path) {
  DosHandle h = kNoHandle;
  int64_t size = 0;
  if (pc.files().Open(path, OpenMode::kRead, &h) != dos::kOk) return 0;
  if (pc.files().Size(h, &size) != dos::kOk) size = 0;
  (void)pc.files().Close(h);
  return size;
}

// One database of the directory from its index file `index_name`; false
// after a line on standard error naming what is wrong with it.
bool ReadShelfEntry(Platform& pc, const std::string& directory, const std::string& real_directory,
                    const Listing& listing, const std::string& index_name, ShelfDatabase* db) {
  const std::string path = directory + "/" + index_name;
  auto skip = [&](const std::string& why) {
    pc.Report(path + ": warning: " + why + "; skipped");
    return false;
  };
  db->name = index_name.substr(0, index_name.size() - kIndex.size());
  db->directory = directory;
  db->stem = directory + "/" + db->name;
  if (!InsideDirectory(pc, path, real_directory)) return skip("a link out of its directory");
  const std::string base = Capitals(db->name);
  // The shelf is the starter's: a text file beside its archive is the one
  // shown.
  const auto plain = listing.find(base + std::string(kText));
  const auto packed = listing.find(base + std::string(kArchive));
  const TextFile chosen =
      ChooseTextFile(plain != listing.end(), packed != listing.end(), TextOrder::kTextFirst);
  if (chosen == TextFile::kNone) {
    return skip("no text file (" + db->name + ".DB or " + db->name + ".DBC) beside it");
  }
  db->packed = chosen == TextFile::kArchive;
  const auto text = db->packed ? packed : plain;
  const std::string text_path = directory + "/" + text->second;
  if (!InsideDirectory(pc, text_path, real_directory)) {
    return skip("its text file " + text->second + " is a link out of its directory");
  }
  int attributes = 0;
  if (pc.files().GetAttributes(path, &attributes) == dos::kOk &&
      (attributes & attr::kDirectory) != 0) {
    return skip("a directory, not a database index");
  }
  DosHandle h = kNoHandle;
  if (int e = pc.files().Open(path, OpenMode::kRead, &h)) {
    return skip(std::string("cannot be read (") + DosErrorText(e) + ")");
  }
  IndexShape shape;
  const DbResult shape_result = ReadIndexShape(pc.files(), h, &shape);
  int64_t index_size = 0;
  if (pc.files().Size(h, &index_size) != dos::kOk) index_size = 0;
  (void)pc.files().Close(h);
  if (!shape_result.ok()) return skip("not a database index: " + shape_result.problem);
  db->entries = shape.entries;
  db->width = shape.width;
  db->description = std::string(TrimFill(shape.trailer.Description));
  db->bytes = index_size + FileSize(pc, text_path);
  if (auto keys = listing.find(base + std::string(kKeys)); keys != listing.end()) {
    db->has_keys = true;
    db->bytes += FileSize(pc, directory + "/" + keys->second);
  }
  return true;
}

void ReadShelfDirectory(Platform& pc, const std::string& directory,
                        std::vector<ShelfDatabase>* found) {
  std::vector<std::string> names;
  if (int e = pc.files().ListDirectory(directory, &names)) {
    if (e != dos::kFileNotFound && e != dos::kPathNotFound) {
      pc.Report(directory + ": warning: " + DosErrorText(e) + "; skipped");
    }
    return;
  }
  std::string real_directory;
  if (pc.files().ResolvePath(directory, &real_directory) != dos::kOk) return;
  Listing listing;
  for (const std::string& name : names) listing.emplace(Capitals(name), name);
  for (const auto& [capitals, name] : listing) {
    if (capitals.size() <= kIndex.size() || !capitals.ends_with(kIndex)) continue;
    ShelfDatabase db;
    if (ReadShelfEntry(pc, directory, real_directory, listing, name, &db)) {
      found->push_back(std::move(db));
    }
  }
}

}  // namespace

std::string UserDataDirectory(Platform& pc) {
  Environment& env = pc.environment();
  if (auto xdg = env.Get("XDG_DATA_HOME"); xdg && !xdg->empty()) return *xdg + "/talemo";
  if (auto home = env.Get("HOME"); home && !home->empty()) return *home + "/.local/share/talemo";
  return {};
}

std::string UserShelfDirectory(Platform& pc) {
  const std::string data = UserDataDirectory(pc);
  return data.empty() ? data : data + "/shelf";
}

std::vector<std::string> ShelfDirectories(Platform& pc) {
  std::vector<std::string> defaults;
  if (std::string user = UserShelfDirectory(pc); !user.empty()) defaults.push_back(user);
  for (const std::string& data : InstalledDataDirectories(pc)) defaults.push_back(data + "/shelf");
  std::vector<std::string> listed;
  const std::optional<std::string> path = pc.environment().Get("TALEMO_PATH");
  if (!path || path->empty()) {
    listed = defaults;
  } else {
    // As in MANPATH, an empty part stands for the default directories.
    for (std::size_t from = 0;;) {
      const std::size_t colon = path->find(':', from);
      const std::string part = path->substr(from, colon - from);
      if (part.empty()) {
        listed.insert(listed.end(), defaults.begin(), defaults.end());
      } else {
        listed.push_back(part);
      }
      if (colon == std::string::npos) break;
      from = colon + 1;
    }
  }
  // The installed directory and share/ beside the programs are often one.
  std::vector<std::string> dirs;
  std::set<std::string> seen;
  for (const std::string& dir : listed) {
    std::string plain = std::filesystem::path(dir).lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
    if (seen.insert(plain).second) dirs.push_back(plain);
  }
  return dirs;
}

std::vector<ShelfDatabase> ReadShelf(Platform& pc) {
  std::vector<ShelfDatabase> found;
  for (const std::string& dir : ShelfDirectories(pc)) ReadShelfDirectory(pc, dir, &found);
  std::map<std::string, std::string> first;
  for (ShelfDatabase& db : found) {
    auto [at, fresh] = first.emplace(Capitals(db.name), db.stem);
    if (!fresh) db.hidden_by = at->second;
  }
  return found;
}

std::vector<ShelfDatabase> VisibleShelf(Platform& pc) {
  std::vector<ShelfDatabase> shelf = ReadShelf(pc);
  std::erase_if(shelf, [](const ShelfDatabase& db) { return !db.hidden_by.empty(); });
  return shelf;
}

std::optional<ShelfDatabase> FindOnShelf(Platform& pc, std::string_view name) {
  const std::string wanted = Capitals(name);
  for (ShelfDatabase& db : VisibleShelf(pc)) {
    if (Capitals(db.name) == wanted) return std::move(db);
  }
  return std::nullopt;
}

namespace {

// A rename that InstallOnShelf can take back.
struct Move {
  std::string from, to;
};

// The files of the built database `stem` to copy, by extension, the index
// first; as the starter would open it, the text file rather than the
// archive when both are there. Empty after `message` says what is missing
// or wrong.
std::vector<std::string_view> DatabaseParts(Platform& pc, const std::string& stem,
                                            std::string* message) {
  std::vector<std::string_view> parts;
  for (std::string_view ext : kDatabaseFiles) {
    if (ext == kArchive && !parts.empty() && parts.back() == kText) continue;
    int attributes = 0;
    if (pc.files().GetAttributes(stem + std::string(ext), &attributes) == dos::kOk &&
        (attributes & attr::kDirectory) == 0) {
      parts.push_back(ext);
    }
  }
  if (parts.empty() || parts.front() != kIndex) {
    *message = stem + ".NDX: not found (build the database first)";
    return {};
  }
  if (parts.size() < 2 || (parts[1] != kText && parts[1] != kArchive)) {
    *message = "database " + stem + " has no text file (" + stem + ".DB or " + stem + ".DBC)";
    return {};
  }
  DosHandle h = kNoHandle;
  if (int e = pc.files().Open(stem + ".NDX", OpenMode::kRead, &h)) {
    *message = Failure(stem + ".NDX", e);
    return {};
  }
  IndexShape shape;
  const DbResult result = ReadIndexShape(pc.files(), h, &shape);
  (void)pc.files().Close(h);
  if (!result.ok()) {
    *message = stem + ".NDX: not a database index: " + result.problem;
    return {};
  }
  return parts;
}

// The renames that put the copies in `work` in place of the database
// `base` of `shelf`: the old files (whatever their letter case, the index
// first) into `old`, then the new ones, the index last.
std::vector<Move> SwapMoves(Platform& pc, const std::string& shelf, const std::string& base,
                            const std::vector<std::string_view>& parts, const std::string& work,
                            const std::string& old, std::string* message) {
  std::vector<std::string> names;
  if (int e = pc.files().ListDirectory(shelf, &names)) {
    *message = Failure(shelf, e);
    return {};
  }
  std::vector<Move> moves;
  for (std::string_view ext : kDatabaseFiles) {
    const std::string wanted = Capitals(base) + std::string(ext);
    for (const std::string& name : names) {
      if (Capitals(name) == wanted) moves.push_back({shelf + "/" + name, old + "/" + name});
    }
  }
  for (std::size_t i = 1; i <= parts.size(); ++i) {
    const std::string ext(parts[i % parts.size()]);
    moves.push_back({work + "/" + base + ext, shelf + "/" + base + ext});
  }
  return moves;
}

// Carries out the moves; after a failure the ones done are taken back,
// the last first, and `message` names the file.
bool MakeMoves(Platform& pc, const std::vector<Move>& moves, std::string* message) {
  std::vector<const Move*> done;
  for (const Move& move : moves) {
    if (int e = pc.files().Rename(move.from, move.to)) {
      *message = Failure(move.to, e);
      for (auto it = done.rbegin(); it != done.rend(); ++it) {
        (void)pc.files().Rename((*it)->to, (*it)->from);
      }
      return false;
    }
    done.push_back(&move);
  }
  return true;
}

// Copies the parts into `work` and swaps them in; `work` stays for the
// caller to remove.
bool CopyAndSwap(Platform& pc, const std::string& stem, const std::string& base,
                 const std::vector<std::string_view>& parts, const std::string& shelf,
                 const std::string& work, std::string* message) {
  const std::string old = work + "/old";
  if (int e = pc.files().MakeDirectory(old)) {
    *message = Failure(old, e);
    return false;
  }
  for (std::string_view part : parts) {
    const std::string ext(part);
    if (!CopyDosFile(pc, stem + ext, work + "/" + base + ext, message)) return false;
  }
  const std::vector<Move> moves = SwapMoves(pc, shelf, base, parts, work, old, message);
  return !moves.empty() && MakeMoves(pc, moves, message);
}

}  // namespace

bool InstallOnShelf(Platform& pc, const std::string& stem, std::string* installed,
                    std::string* message) {
  const std::size_t cut = stem.find_last_of("\\/:");
  const std::string base = cut == std::string::npos ? stem : stem.substr(cut + 1);
  if (base.empty()) {
    *message = "no database name given";
    return false;
  }
  const std::vector<std::string_view> parts = DatabaseParts(pc, stem, message);
  if (parts.empty()) return false;
  const std::string shelf = UserShelfDirectory(pc);
  if (shelf.empty()) {
    *message = "no place for the shelf: neither XDG_DATA_HOME nor HOME is set";
    return false;
  }
  if (int e = MakeDirectories(pc, shelf)) {
    *message = Failure(shelf, e);
    return false;
  }
  // What an install that was killed left: only this user's, and only from
  // before this run, so that an install running beside this one keeps its
  // own.
  for (const std::string& left : RemoveLeftovers(
           pc.files(), shelf,
           [](std::string_view entry) { return IsTemporaryName(entry, kInstallPrefix); },
           FileFacts::Kind::kDirectory))
    pc.Report("removed " + shelf + "/" + left + ", left by an install that was cut short");
  std::string work;
  if (int e = pc.files().MakePrivateDirectory(shelf + "/" + std::string(kInstallPrefix), &work)) {
    *message = Failure(shelf, e);
    return false;
  }
  const bool ok = CopyAndSwap(pc, stem, base, parts, shelf, work, message);
  if (int e = pc.files().RemoveTree(work); e && ok) {
    pc.Report("warning: " + Failure(work, e) + " (left behind)");
  }
  if (ok) *installed = shelf + "/" + base + ".NDX";
  return ok;
}

}  // namespace talemo
