// Reading the index, key and text files, and unpacking a packed text.
#include "web/web_database.h"

#include <algorithm>

#include "database/database_opening.h"
#include "database/record_files.h"
#include "platform/dos_error.h"

namespace talemo {
namespace {

// The directory of a DOS name with its separator, and the rest.
std::pair<std::string, std::string> DirectoryAndFile(const std::string& name) {
  // The cut falls after the last separator of either kind, so "DB\SEA" gives "DB\" and "SEA", and
  // the two parts joined always give the name back. A name without a separator gets an empty
  // directory.
  const std::size_t cut = name.find_last_of("\\/");
  if (cut == std::string::npos) return {"", name};
  return {name.substr(0, cut + 1), name.substr(cut + 1)};
}

// A directory of that name does not count as the file, and neither does a name whose attributes
// cannot be read.
bool Exists(DosFiles& files, const std::string& name) {
  int attributes = 0;
  return files.GetAttributes(name, &attributes) == dos::kOk && !(attributes & attr::kDirectory);
}

}  // namespace

WebDatabase::~WebDatabase() {
  // The text file may lie inside the temporary directory, so its handle is closed before the tree
  // is removed. A destructor cannot return a failure, so one in the removal is only reported.
  if (text_ != kNoHandle) (void)pc_.files().Close(text_);
  if (!work_.empty() && pc_.files().RemoveTree(work_) != dos::kOk)
    pc_.Report("TAL_WEB: cannot remove the temporary directory " + work_);
}

bool WebDatabase::Open(const std::string& name, std::string* problem) {
  directory_ = DirectoryAndFile(name).first;
  // The order matters: the index supplies the record width by which the text is counted, and the
  // text supplies the line count against which the key windows are checked. The first failure
  // stops the chain with its own `problem`.
  return OpenIndex(name + ".NDX", problem) && OpenText(name, problem) &&
         OpenKeys(name + ".KEY", problem);
}

bool WebDatabase::OpenIndex(const std::string& name, std::string* problem) {
  DosFiles& files = pc_.files();
  DosHandle h = kNoHandle;
  IndexTrailer shape;
  const IndexOpening opening = OpenIndexFile(files, name, IndexCheck::kWholeShape, &h, &shape);
  if (opening.open_error != 0) {
    *problem = name + ": " + DosErrorText(opening.open_error);
    return false;
  }
  // The loop starts from the verdict on the file's shape, so a malformed index reads no records,
  // and the first record that fails ends the loop.
  DbResult r = opening.shape;
  for (int32_t k = 1; r.ok() && k <= shape.entries; ++k) {
    IndexRecord record;
    r = ReadIndexRecord(files, h, k, &record);
    entries_.push_back(record);
  }
  // Closed before the result is looked at, so the error return below leaves no handle open.
  if (h != kNoHandle) (void)files.Close(h);
  if (!r.ok()) {
    *problem = name + ": " + r.problem;
    return false;
  }
  width_ = shape.width;
  description_ = std::string(TrimFill(shape.trailer.Description));
  by_first_line_.resize(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) by_first_line_[i] = static_cast<int>(i) + 1;
  std::stable_sort(by_first_line_.begin(), by_first_line_.end(), [&](int a, int b) {
    return entries_[static_cast<std::size_t>(a - 1)].FirstLine <
           entries_[static_cast<std::size_t>(b - 1)].FirstLine;
  });
  return true;
}

bool WebDatabase::OpenText(const std::string& name, std::string* problem) {
  DosFiles& files = pc_.files();
  const std::string archive = name + ".DBC";
  text_name_ = name + ".DB";
  // As for the updater, the archive decides: a text file beside it may be
  // an old one.
  if (FindTextFile(pc_, name, TextOrder::kArchiveFirst) == TextFile::kArchive) {
    // Unpack points text_name_ at the unpacked copy, so the code below opens either kind of text
    // in the same way.
    if (!Unpack(archive, DirectoryAndFile(text_name_).second, problem)) return false;
  }
  if (int e = files.Open(text_name_, OpenMode::kRead, &text_)) {
    // Reset so that the destructor does not close a handle that was never opened.
    text_ = kNoHandle;
    *problem = text_name_ + ": " + DosErrorText(e);
    return false;
  }
  DbResult r = CountTextLines(files, text_, width_, &text_lines_);
  // A cut-off last line is read as far as it goes.
  int64_t size = 0;
  if (files.Size(text_, &size) == dos::kOk && size % width_ != 0) ++text_lines_;
  // Only a result that carries a DOS error stops here. One that fails without an error code is let
  // pass, so a text with a cut-off last line still opens.
  if (!r.ok() && r.error != 0) {
    *problem = text_name_ + ": " + r.problem;
    return false;
  }
  return true;
}

bool WebDatabase::Unpack(const std::string& archive, const std::string& member,
                         std::string* problem) {
  // From here a termination signal is held until the directory is gone.
  pc_.shell().HoldTermination();
  if (int e = pc_.files().MakePrivateDirectory("talemo-web-", &work_)) {
    // An empty work_ tells the destructor that there is nothing to remove, and makes unpacked()
    // false.
    work_.clear();
    *problem = std::string("cannot make a temporary directory: ") + DosErrorText(e);
    return false;
  }
  pc_.Report("TAL_WEB: unpacking " + member + " from " + archive);
  for (const std::string& line : SkippedMembers(pc_.files(), archive, member))
    pc_.Report("TAL_WEB: " + line);
  // The text lands in the private directory, never next to the user's
  // files.
  TextUnpack how;
  how.archive = archive;
  how.member = member;
  how.directory = work_;
  const UnpackedText unpacked = UnpackText(pc_, how);
  *problem = unpacked.problem;
  // Set on failure too. work_ stays set in either case, so the destructor removes whatever was
  // unpacked.
  text_name_ = unpacked.text;
  return unpacked.ok();
}

bool WebDatabase::OpenKeys(const std::string& name, std::string* problem) {
  DosFiles& files = pc_.files();
  DosHandle h = kNoHandle;
  // No key file: a database without keys, as the viewer takes it.
  if (!Exists(files, name)) return true;
  if (int e = files.Open(name, OpenMode::kRead, &h)) {
    *problem = name + ": " + DosErrorText(e);
    return false;
  }
  int32_t count = 0;
  DbResult r = CountKeyRecords(files, h, &count);
  // The whole file at once: it holds 1.5 MB at most.
  std::string bytes(static_cast<std::size_t>(count) * key_layout::kRecordSize, '\0');
  std::size_t done = 0;
  int64_t position = 0;
  if (r.ok()) {
    // Reading starts at the first record wherever the counting left the file position.
    int e = files.Seek(h, 0, SeekFrom::kStart, &position);
    if (e == dos::kOk) e = files.Read(h, bytes.data(), bytes.size(), &done);
    // A short read without a DOS error is a failure as well; otherwise the zero bytes that filled
    // the buffer would be decoded as records.
    if (e != dos::kOk || done != bytes.size())
      r = DbResult{e, e != dos::kOk ? "cannot read (" + std::string(DosErrorText(e)) + ")"
                                    : std::string("shorter than it was")};
  }
  for (int32_t k = 1; r.ok() && k <= count; ++k) {
    KeyBytes record_bytes{};
    std::copy_n(bytes.data() + static_cast<std::size_t>(k - 1) * key_layout::kRecordSize,
                record_bytes.size(), record_bytes.begin());
    keys_.push_back(DecodeKeyRecord(record_bytes));
    // A bad record still keeps its place, so record k is always keys_[k - 1].
    if (!CheckKeyWindow(keys_.back(), text_lines_).ok()) bad_keys_.push_back(k);
  }
  (void)files.Close(h);
  if (!r.ok()) {
    *problem = name + ": " + r.problem;
    return false;
  }
  return true;
}

bool WebDatabase::ReadEntryLines(int k, std::string* block, std::vector<std::string_view>* lines,
                                 int* missing, std::string* problem) {
  // k is not checked here; the caller must keep it within 1 to N.
  const IndexRecord& entry = entries_[static_cast<std::size_t>(k - 1)];
  lines->clear();
  *missing = 0;
  const int64_t count = std::max<int64_t>(0, entry.LineCount);
  const int64_t first = entry.FirstLine;
  // The lines that lie in the text file, read at once.
  const int64_t from = std::clamp<int64_t>(first, 1, text_lines_ + 1);
  const int64_t to = std::clamp<int64_t>(first + count, 1, text_lines_ + 1);
  // Filled with blanks because the last line may be cut off: the part that the read does not reach
  // then looks like trailing blanks and is stripped below.
  block->assign(static_cast<std::size_t>(std::max<int64_t>(0, to - from) * width_), ' ');
  if (to > from) {
    std::size_t done = 0;
    int64_t position = 0;
    int e = pc_.files().Seek(text_, (from - 1) * width_, SeekFrom::kStart, &position);
    if (e == dos::kOk) e = pc_.files().Read(text_, block->data(), block->size(), &done);
    if (e != dos::kOk) {
      *problem = text_name_ + ": cannot read the lines of entry " + std::to_string(k) + " (" +
                 DosErrorText(e) + ")";
      return false;
    }
  }
  lines->reserve(static_cast<std::size_t>(count));
  for (int64_t n = first; n < first + count; ++n) {
    if (n < from || n >= to) {
      ++*missing;
      // An empty view holds the place, so (*lines)[i] is always text line first + i.
      lines->emplace_back();
      continue;
    }
    const char* line = block->data() + (n - from) * width_;
    std::size_t length = static_cast<std::size_t>(width_);
    while (length > 0 && line[length - 1] == ' ') --length;
    lines->emplace_back(line, length);
  }
  return true;
}

std::string WebDatabase::ReadLine(int64_t n) {
  if (n < 1 || n > text_lines_) return {};
  std::string line(static_cast<std::size_t>(width_), ' ');
  std::size_t done = 0;
  int64_t position = 0;
  // Each read seeks first, because ReadEntryLines moves the same handle.
  if (pc_.files().Seek(text_, (n - 1) * width_, SeekFrom::kStart, &position) != dos::kOk ||
      pc_.files().Read(text_, line.data(), line.size(), &done) != dos::kOk)
    return {};
  line.resize(done);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

int WebDatabase::EntryOfLine(int64_t line) const {
  // Finds the first entry that begins after the line; the candidates are those before it.
  auto it = std::upper_bound(
      by_first_line_.begin(), by_first_line_.end(), line,
      [&](int64_t l, int k) { return l < entries_[static_cast<std::size_t>(k - 1)].FirstLine; });
  // The entries that begin at or before the line, nearest first; empty
  // entries (LineCount 0) hold no line.
  while (it != by_first_line_.begin()) {
    --it;
    const IndexRecord& e = entries_[static_cast<std::size_t>(*it - 1)];
    if (line < int64_t{e.FirstLine} + e.LineCount) return *it;
    if (e.LineCount > 0) return 0;
  }
  return 0;
}

}  // namespace talemo
