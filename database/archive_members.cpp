// Reading the member headers of an LHA archive file.
#include "database/archive_members.h"

#include "platform/capitals.h"
#include "platform/dos_error.h"

namespace talemo {

namespace {

constexpr std::size_t kMaxMembers = 65536;  // far more than any database's archive holds

uint32_t Little(const std::string& b, std::size_t at, std::size_t bytes) {
  uint32_t v = 0;
  for (std::size_t i = bytes; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::string SlashParts(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\\' || c == static_cast<char>(0xFF)) c = '/';
  }
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// A member name as a warning can show it: no byte of it acts on a terminal.
std::string Shown(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

class HeaderReader {
 public:
  HeaderReader(DosFiles& files, DosHandle h) : files_(files), h_(h) {}
  // `count` bytes at `offset`; false when the file ends first.
  bool ReadAt(int64_t offset, std::size_t count, std::string* out) {
    out->assign(count, '\0');
    std::size_t got = 0;
    return files_.Seek(h_, offset, SeekFrom::kStart, nullptr) == dos::kOk &&
           files_.Read(h_, out->data(), count, &got) == dos::kOk && got == count;
  }

 private:
  DosFiles& files_;
  DosHandle h_;
};

// Follows a chain of extended headers that starts at `offset` with one of
// `size` bytes, taking the file and directory names. `end` is where the
// chain must stop (level 2: the header's end); 0 for no such limit.
bool ReadExtensions(HeaderReader& in, int64_t offset, uint32_t size, int64_t end, std::string* file,
                    std::string* directory, int64_t* after) {
  std::string b;
  for (int n = 0; size != 0; ++n) {
    if (size < 3 || n > 256 || (end != 0 && offset + size > end)) return false;
    if (!in.ReadAt(offset, size, &b)) return false;
    const auto type = static_cast<unsigned char>(b[0]);
    if (type == 1) *file = b.substr(1, size - 3);
    if (type == 2) *directory = b.substr(1, size - 3);
    offset += size;
    size = Little(b, size - 2, 2);
  }
  *after = offset;
  return true;
}

// Reads the member header at *at into *m and moves *at past the member's
// data; false when the header is damaged or cut short.
bool ReadMemberHeader(HeaderReader& in, int64_t* at, ArchiveMember* m) {
  std::string b;
  if (!in.ReadAt(*at, 22, &b)) return false;
  m->method = b.substr(2, 5);
  const uint32_t packed = Little(b, 7, 4);
  m->original_size = Little(b, 11, 4);
  const int level = static_cast<unsigned char>(b[20]);
  std::string file, directory;
  if (level == 0 || level == 1) {
    const uint32_t header = static_cast<unsigned char>(b[0]);
    const std::size_t length = static_cast<unsigned char>(b[21]);
    if (header < 22 + length || !in.ReadAt(*at, 2 + header, &b)) return false;
    file = b.substr(22, length);
    m->crc = static_cast<uint16_t>(Little(b, 22 + length, 2));
    const int64_t data = *at + 2 + header;
    if (level == 1) {
      int64_t after = 0;
      // The packed size of level 1 counts its extended headers.
      if (!ReadExtensions(in, data, Little(b, header, 2), 0, &file, &directory, &after) ||
          after - data > packed) {
        return false;
      }
    }
    *at = data + packed;
  } else if (level == 2) {
    const uint32_t header = Little(b, 0, 2);
    if (header < 26 || !in.ReadAt(*at, 26, &b)) return false;
    m->crc = static_cast<uint16_t>(Little(b, 21, 2));
    int64_t after = 0;
    if (!ReadExtensions(in, *at + 26, Little(b, 24, 2), *at + header, &file, &directory, &after)) {
      return false;
    }
    *at += header + packed;
  } else {
    return false;
  }
  const std::string dir = SlashParts(directory), leaf = SlashParts(file);
  m->name = dir.empty() ? leaf : dir + "/" + leaf;
  return true;
}

}  // namespace

bool ReadArchiveMembers(DosFiles& files, std::string_view archive,
                        std::vector<ArchiveMember>* members, std::string* problem) {
  const std::string name(archive);
  members->clear();
  DosHandle h = kNoHandle;
  if (int e = files.Open(name, OpenMode::kRead, &h)) {
    *problem = name + ": " + DosErrorText(e);
    return false;
  }
  int64_t size = 0;
  bool ok = files.Size(h, &size) == dos::kOk;
  HeaderReader in(files, h);
  int64_t at = 0;
  std::string b;
  while (ok) {
    if (at >= size || !in.ReadAt(at, 1, &b) || b[0] == 0) break;
    ArchiveMember m;
    if (members->size() >= kMaxMembers || !ReadMemberHeader(in, &at, &m)) {
      ok = false;
      break;
    }
    members->push_back(std::move(m));
  }
  (void)files.Close(h);
  if (ok && members->empty()) {
    *problem = name + ": not an LHA archive, or damaged (no member)";
    return false;
  }
  if (!ok)
    *problem = name + ": not an LHA archive, or damaged (header " +
               std::to_string(members->size() + 1) + " cannot be read)";
  return ok;
}

bool IsMemberNamed(const ArchiveMember& member, std::string_view wanted) {
  return SameInCapitals(member.name, wanted);
}

std::vector<std::string> SkippedMemberWarnings(std::string_view archive,
                                               const std::vector<ArchiveMember>& members,
                                               std::string_view wanted) {
  std::vector<std::string> lines;
  bool found = false;
  for (const ArchiveMember& m : members) {
    if (!found && IsMemberNamed(m, wanted)) {
      found = true;
      continue;
    }
    lines.push_back(std::string(archive) + ": warning: member \"" + Shown(m.name) +
                    "\" skipped: only " + std::string(wanted) + " is unpacked");
  }
  return lines;
}

}  // namespace talemo
