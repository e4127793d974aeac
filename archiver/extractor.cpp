// Extraction: liblhasa parses the headers and unpacks stored members; the lh5 family goes through
// our own decoder, reading the member's bytes straight from the archive. This file decides which
// members may be written, where, and checks what comes out against the header.
#include "extractor.h"

extern "C" {
#include <lhasa.h>
}

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "crc16.h"
#include "host_files.h"
#include "lh5_decoder.h"

namespace lha {
namespace {

struct ReaderDeleter {
  void operator()(LHAReader* r) const { lha_reader_free(r); }
};
struct StreamDeleter {
  void operator()(LHAInputStream* s) const { lha_input_stream_free(s); }
};

// liblhasa reads the archive through these callbacks, so that `offset` always tells where the
// library stands: right after a header, it is where that member's compressed data begins.
struct ArchiveStream {
  InputFile file;
  std::uint64_t offset = 0;
};

int StreamRead(void* handle, void* buf, std::size_t len) {
  auto* stream = static_cast<ArchiveStream*>(handle);
  std::size_t got = 0;
  if (!stream->file.ReadAt(stream->offset, std::span(static_cast<std::uint8_t*>(buf), len), got)
           .ok())
    return -1;
  stream->offset += got;
  return static_cast<int>(got);
}

int StreamSkip(void* handle, std::size_t bytes) {
  static_cast<ArchiveStream*>(handle)->offset += bytes;
  return 1;
}

void StreamClose(void*) {}

constexpr LHAInputStreamType kArchiveStreamType = {StreamRead, StreamSkip, StreamClose};

// The methods an LHA archiver of our family writes for text; any other is refused before a
// decoder sees its data.
bool IsAcceptedMethod(std::string_view method) {
  return method == "-lh0-" || Lh5WindowBits(method) != 0;
}

using PieceSink = std::function<Status(std::span<const std::uint8_t>)>;

// Hands the member's original bytes to `sink`; stops with a fault as soon as more come than the
// header gives. A fault names the damage, not the member.
Status UnpackData(LHAReader* reader, ArchiveStream& stream, const LHAFileHeader& header,
                  const PieceSink& sink) {
  if (const int window_bits = Lh5WindowBits(header.compress_method); window_bits != 0) {
    const std::uint64_t start = stream.offset;
    std::uint64_t taken = 0;
    Lh5Decoder decoder(window_bits, header.compressed_length, header.length,
                       [&](std::span<std::uint8_t> buffer, std::size_t& got) {
                         Status s = stream.file.ReadAt(start + taken, buffer, got);
                         taken += got;
                         return s;
                       });
    for (;;) {
      std::span<const std::uint8_t> piece;
      if (Status s = decoder.Next(piece); !s.ok()) return s;
      if (piece.empty()) return {};
      if (Status s = sink(piece); !s.ok()) return s;
    }
  }
  // Stored data is as long as the member; liblhasa would stop at the header's length and leave
  // the rest unseen.
  if (header.compressed_length > header.length)
    return Status::Failure("the data goes on past the " + std::to_string(header.length) +
                           " bytes its header gives");
  std::vector<std::uint8_t> buffer(1U << 16);
  std::uint64_t length = 0;
  for (;;) {
    const std::size_t got = lha_reader_read(reader, buffer.data(), buffer.size());
    if (got == 0) break;
    length += got;
    if (length > header.length)
      return Status::Failure("the data goes on past the " + std::to_string(header.length) +
                             " bytes its header gives");
    if (Status s = sink(std::span<const std::uint8_t>(buffer.data(), got)); !s.ok()) return s;
  }
  if (length != header.length)
    return Status::Failure(std::to_string(length) + " of " + std::to_string(header.length) +
                           " bytes could be unpacked");
  return {};
}

// A header field as text that cannot reach a terminal as a control code.
std::string Printable(std::string_view field) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : field) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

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

Status ExtractMember(LHAReader* reader, ArchiveStream& stream, const LHAFileHeader& header,
                     const std::string& name) {
  if (Status s = MakeParents(name); !s.ok()) return s;
  const auto target = TargetPath(name);
  if (!target) return Status::Failure(Printable(name) + ": cannot find its directory");
  PendingFile out;
  if (Status s = out.Create(*target); !s.ok()) return s;
  std::uint16_t crc = 0;
  Status write_fault;
  const Status unpacked =
      UnpackData(reader, stream, header, [&](std::span<const std::uint8_t> piece) {
        crc = Crc16Update(crc, piece);
        write_fault = out.Write(piece);
        return write_fault.ok() ? Status() : Status::Failure("write");
      });
  if (!write_fault.ok()) return write_fault;
  if (!unpacked.ok())
    return Status::Failure(Printable(name) + ": archive damaged (" + unpacked.message() + ")");
  if (crc != header.crc) return Status::Failure(Printable(name) + ": archive damaged (CRC error)");
  if (Status s = out.Commit(); !s.ok()) return s;
  if (header.timestamp != 0) SetModificationTime(*target, header.timestamp);
  return {};
}

bool SameNameAnyCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// The name a member is written under, nothing when it is skipped (with a
// warning). Only the members asked for are written, under the name they
// were asked by: a foreign or damaged archive cannot put anything else (the
// user's source, a configuration) into the directory. Asked for nothing,
// the archive gives all its members under their own names.
std::optional<std::string> OutputName(const std::string& archive_name, const std::string& name,
                                      const std::vector<std::string>& wanted,
                                      std::vector<bool>& done, std::vector<std::string>& warnings) {
  if (wanted.empty()) return name;
  const auto it = std::find_if(wanted.begin(), wanted.end(),
                               [&](const std::string& w) { return SameNameAnyCase(w, name); });
  const std::size_t at = static_cast<std::size_t>(it - wanted.begin());
  if (it == wanted.end() || done[at]) {
    warnings.push_back(archive_name + ": warning: member \"" + Printable(name) + "\" skipped (" +
                       (it == wanted.end() ? "not asked for" : "a second member of that name") +
                       ")");
    return std::nullopt;
  }
  done[at] = true;
  return *it;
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
  ArchiveStream archive;
  if (Status s = archive.file.Open(*path); !s.ok()) return s;
  std::unique_ptr<LHAInputStream, StreamDeleter> stream(
      lha_input_stream_new(&kArchiveStreamType, &archive));
  if (!stream) return Status::Failure(*path + ": cannot read the archive");
  std::unique_ptr<LHAReader, ReaderDeleter> reader(lha_reader_new(stream.get()));
  if (!reader) return Status::Failure(*path + ": cannot read the archive");
  lha_reader_set_dir_policy(reader.get(), LHA_READER_DIR_PLAIN);

  int members = 0;
  std::vector<bool> done(wanted.size(), false);
  while (LHAFileHeader* header = lha_reader_next_file(reader.get())) {
    ++members;
    const std::string name = MemberName(*header);
    const std::optional<std::string> output =
        OutputName(archive_name, name, wanted, done, warnings);
    if (!output) continue;
    if (!IsSafeMemberName(name))
      return Status::Failure(*path + ": member \"" + Printable(name) +
                             "\" would land outside the current directory; refused");
    if (std::strcmp(header->compress_method, LHA_COMPRESS_TYPE_DIR) == 0) {
      if (header->symlink_target != nullptr)
        return Status::Failure(*path + ": member \"" + Printable(name) +
                               "\" is a symbolic link; refused");
      warnings.push_back(archive_name + ": warning: member \"" + Printable(name) +
                         "\" is a directory entry; skipped");
      continue;
    }
    if (!IsAcceptedMethod(header->compress_method))
      return Status::Failure(
          *path + ": member \"" + Printable(name) + "\" is packed with the method " +
          Printable(header->compress_method) +
          ", which this archiver does not unpack (only -lh0-, -lh5-, -lh6- and -lh7-); refused");
    if (Status s = ExtractMember(reader.get(), archive, *header, *output); !s.ok()) return s;
  }
  if (members == 0) return Status::Failure(*path + ": not an LHA archive, or damaged");
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (!done[i]) return Status::Failure(*path + ": holds no member " + wanted[i]);
  return {};
}

}  // namespace lha
