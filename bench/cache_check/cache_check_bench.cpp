// What the unpack cache's check costs when a warm start takes an entry: the
// entry's own inode, size and status-change time against the record kept
// beside it, and the record written again after the entry is marked as
// used. The other way of checking, the member's CRC-16 over the whole
// entry, is timed beside it on the same file, read from the page cache as
// a warm start would find it. The entry is real text of 240 MB unless
// another size is given.
//
// Usage: cache_check_bench [megabytes] [rounds] [work directory]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "archiver/crc16.h"
#include "bench/corpus/real_text.h"
#include "bench/corpus/timing.h"
#include "platform/headless.h"
#include "starter/unpack_cache.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

uint16_t CrcOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> block(1 << 20);
  uint16_t crc = 0;
  while (in) {
    in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    crc = lha::Crc16Update(crc, {block.data(), got});
  }
  return crc;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 240;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const fs::path work =
      argc > 3 ? fs::path(argv[3])
               : fs::temp_directory_path() / ("cache_check_bench_" + std::to_string(getpid()));
  const fs::path cache = work / "talemo";
  fs::create_directories(cache);
  const fs::path entry = cache / "BENCH-0000000000000000-0000000000000000.DB";
  const uint64_t bytes = megabytes << 20;
  if (!fs::exists(entry) &&
      !bench::WriteDatabaseSource(entry.string(), bytes, bench::ShapeForSize(bytes))) {
    std::fprintf(stderr, "no real text installed, or %s cannot be written\n", entry.c_str());
    return 1;
  }
  talemo::HeadlessPc pc;
  talemo::RecordCacheEntry(pc, entry.string());
  (void)CrcOf(entry);  // into the page cache, as a warm start finds it

  std::vector<double> take, crc;
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    if (!talemo::CacheEntryIntact(pc, entry.string())) {
      std::fprintf(stderr, "the entry does not match its record\n");
      return 1;
    }
    talemo::TouchCacheEntry(pc, entry.string());
    take.push_back(Ms(start));
    start = Clock::now();
    volatile uint16_t sum = CrcOf(entry);
    (void)sum;
    crc.push_back(Ms(start));
  }
  std::printf("\nTaking a cache entry of %llu MB, median of %d rounds\n\n",
              static_cast<unsigned long long>(megabytes), rounds);
  std::printf("| check on taking the entry | time |\n|---|---|\n");
  std::printf(
      "| its inode, size and status time against its record, the record written anew "
      "| %.3f ms |\n",
      bench::Median(take));
  std::printf("| the member's CRC-16 over the whole entry (for comparison) | %.0f ms |\n",
              bench::Median(crc));
  if (argc <= 3) fs::remove_all(work);
  return 0;
}
