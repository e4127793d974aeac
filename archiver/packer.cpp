// Packing one member: header with placeholder sizes, lh5 data streamed through the encoder, the
// header rewritten with the real sizes and CRC, the end-of-archive byte, then rename and remove.
#include "packer.h"

#include <limits>
#include <vector>

#include "crc16.h"
#include "host_files.h"
#include "level2_header.h"
#include "lh5_encoder.h"

namespace lha {
namespace {

// Streams the source through the encoder in pieces of 1 MiB, so neither the file nor its
// compressed form is held whole here. The sizes and the CRC are known only after the last read,
// which is why the header is written twice over the same bytes. Everything goes into a pending
// file until Commit, and the source is removed only after that succeeds.
constexpr std::size_t kChunk = 1U << 20;

}  // namespace

Status PackFile(const std::string& archive_name, const std::string& file_name) {
  const auto source = FindExisting(HostPath(file_name));
  if (!source) return Status::Failure(file_name + ": file not found");
  InputFile input;
  if (Status s = input.Open(*source); !s.ok()) return s;
  if (input.size() > std::numeric_limits<std::uint32_t>::max())
    return Status::Failure(*source + ": too large for an archive member (4 GiB at most)");

  const auto archive = TargetPath(HostPath(archive_name));
  if (!archive) return Status::Failure(archive_name + ": no such directory for the archive");
  // If both were one file, the RemoveFile at the end would delete the archive just put in place.
  if (SameFile(*archive, *source))
    return Status::Failure(archive_name + ": the archive cannot be the file being packed");

  MemberInfo member;
  member.name = BaseName(*source);
  member.mtime = static_cast<std::uint32_t>(input.mtime());
  const std::vector<std::uint8_t> placeholder = MakeLevel2Header(member);

  PendingFile out;
  if (Status s = out.Create(*archive); !s.ok()) return s;
  if (Status s = out.Write(placeholder); !s.ok()) return s;

  Lh5Encoder encoder;
  std::vector<std::uint8_t> chunk(kChunk);
  std::uint64_t original = 0;
  std::uint64_t compressed = 0;
  std::uint16_t crc = 0;
  // Must run after each Write and once more after Finish; the bytes are counted before the clear.
  auto drain = [&]() -> Status {
    std::vector<std::uint8_t>& bytes = encoder.Output();
    compressed += bytes.size();
    Status s = out.Write(bytes);
    bytes.clear();
    return s;
  };
  for (;;) {
    std::size_t got = 0;
    if (Status s = input.Read(chunk, got); !s.ok()) return s;
    if (got == 0) break;
    original += got;
    // The file may have grown since its size was checked. Testing before the piece is encoded also
    // keeps the encoder within its own limit.
    if (original > std::numeric_limits<std::uint32_t>::max())
      return Status::Failure(*source + ": too large for an archive member (4 GiB at most)");
    const std::span<const std::uint8_t> piece(chunk.data(), got);
    crc = Crc16Update(crc, piece);
    encoder.Write(piece);
    if (Status s = drain(); !s.ok()) return s;
  }
  encoder.Finish();
  if (Status s = drain(); !s.ok()) return s;
  if (compressed > std::numeric_limits<std::uint32_t>::max())
    return Status::Failure(*source + ": compressed data too large for an archive member");

  member.original_size = static_cast<std::uint32_t>(original);
  member.compressed_size = static_cast<std::uint32_t>(compressed);
  member.data_crc = crc;
  // This header must be as long as the placeholder, or it would run into the data; only sizes and
  // CRC have changed.
  if (Status s = out.WriteAt(0, MakeLevel2Header(member)); !s.ok()) return s;
  const std::uint8_t end_of_archive[1] = {0};
  if (Status s = out.Write(end_of_archive); !s.ok()) return s;
  if (Status s = out.Commit(); !s.ok()) return s;
  return RemoveFile(*source);
}

}  // namespace lha
