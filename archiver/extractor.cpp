// Extraction on liblhasa: the library parses headers and decodes every LHA method; this file
// decides where each member may go and checks what the library hands back.
#include "extractor.h"

extern "C" {
#include <lhasa.h>
}

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "crc16.h"
#include "host_files.h"

namespace lha {
namespace {

struct ReaderDeleter {
  void operator()(LHAReader* r) const { lha_reader_free(r); }
};
struct StreamDeleter {
  void operator()(LHAInputStream* s) const { lha_input_stream_free(s); }
};
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string MemberName(const LHAFileHeader& header) {
  std::string name = header.path != nullptr ? header.path : "";
  if (header.filename != nullptr) {
    if (!name.empty() && !IsSeparator(name.back())) name += '/';
    name += header.filename;
  }
  while (!name.empty() && IsSeparator(name.back())) name.pop_back();
  return name;
}

// Creates the directories above `name` (relative, already checked safe).
Status MakeParents(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '/' || i == 0) continue;
    if (Status s = MakeDirectory(name.substr(0, i)); !s.ok()) return s;
  }
  return {};
}

Status ExtractMember(LHAReader* reader, const LHAFileHeader& header, const std::string& name) {
  if (Status s = MakeParents(name); !s.ok()) return s;
  const auto target = TargetPath(name);
  if (!target) return Status::Failure(name + ": cannot find its directory");
  PendingFile out;
  if (Status s = out.Create(*target); !s.ok()) return s;
  std::vector<std::uint8_t> buffer(1U << 16);
  std::uint64_t length = 0;
  std::uint16_t crc = 0;
  for (;;) {
    const std::size_t got = lha_reader_read(reader, buffer.data(), buffer.size());
    if (got == 0) break;
    const std::span<const std::uint8_t> piece(buffer.data(), got);
    crc = Crc16Update(crc, piece);
    length += got;
    if (Status s = out.Write(piece); !s.ok()) return s;
  }
  if (length != header.length)
    return Status::Failure(name + ": archive damaged (" + std::to_string(length) + " of " +
                           std::to_string(header.length) + " bytes could be unpacked)");
  if (crc != header.crc) return Status::Failure(name + ": archive damaged (CRC error)");
  if (Status s = out.Commit(); !s.ok()) return s;
  if (header.timestamp != 0) SetModificationTime(*target, header.timestamp);
  return {};
}

bool SameNameAnyCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool IsSafeMemberName(const std::string& name) {
  if (name.empty() || IsSeparator(name.front())) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // drive letter
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t stop = start;
    while (stop < name.size() && !IsSeparator(name[stop])) ++stop;
    if (name.compare(start, stop - start, "..") == 0 && stop - start == 2) return false;
    start = stop + 1;
  }
  return true;
}

Status ExtractArchive(const std::string& archive_name, const std::vector<std::string>& wanted,
                      std::vector<std::string>& warnings) {
  const auto path = FindExisting(HostPath(archive_name));
  if (!path) return Status::Failure(archive_name + ": archive not found");
  std::string error;
  std::unique_ptr<std::FILE, FileCloser> file(OpenForLibrary(*path, error));
  if (!file) return Status::Failure(error);
  std::unique_ptr<LHAInputStream, StreamDeleter> stream(lha_input_stream_from_FILE(file.get()));
  if (!stream) return Status::Failure(*path + ": cannot read the archive");
  std::unique_ptr<LHAReader, ReaderDeleter> reader(lha_reader_new(stream.get()));
  if (!reader) return Status::Failure(*path + ": cannot read the archive");
  lha_reader_set_dir_policy(reader.get(), LHA_READER_DIR_PLAIN);

  int members = 0;
  std::vector<bool> done(wanted.size(), false);
  while (LHAFileHeader* header = lha_reader_next_file(reader.get())) {
    ++members;
    const std::string name = MemberName(*header);
    // Only the members asked for are written, under the name they were
    // asked by: a foreign or damaged archive cannot put anything else (the
    // user's source, a configuration) into the directory.
    std::string output = name;
    if (!wanted.empty()) {
      const auto it = std::find_if(wanted.begin(), wanted.end(),
                                   [&](const std::string& w) { return SameNameAnyCase(w, name); });
      const std::size_t at = static_cast<std::size_t>(it - wanted.begin());
      if (it == wanted.end() || done[at]) {
        warnings.push_back(archive_name + ": warning: member \"" + name + "\" skipped (" +
                           (it == wanted.end() ? "not asked for" : "a second member of that name") + ")");
        continue;
      }
      done[at] = true;
      output = *it;
    }
    if (!IsSafeMemberName(name))
      return Status::Failure(*path + ": member \"" + name + "\" would land outside the current directory; refused");
    if (std::strcmp(header->compress_method, LHA_COMPRESS_TYPE_DIR) == 0) {
      if (header->symlink_target != nullptr)
        return Status::Failure(*path + ": member \"" + name + "\" is a symbolic link; refused");
      if (Status s = MakeParents(name + "/"); !s.ok()) return s;
      continue;
    }
    if (lha_decoder_for_name(header->compress_method) == nullptr)
      return Status::Failure(*path + ": member \"" + name + "\" uses the unknown method " + header->compress_method);
    if (Status s = ExtractMember(reader.get(), *header, output); !s.ok()) return s;
  }
  if (members == 0) return Status::Failure(*path + ": not an LHA archive, or damaged");
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (!done[i]) return Status::Failure(*path + ": holds no member " + wanted[i]);
  return {};
}

}  // namespace lha
