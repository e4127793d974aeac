// What the unpack cache's check costs when a warm start takes an entry: the
// entry's own inode, size and status-change time against the record kept
// beside it, and the record written again after the entry is marked as
// used. The other way of checking, the member's CRC-16 over the whole
// entry, is timed beside it on the same file, read from the page cache as
// a warm start would find it. The entry is real text of 240 MB unless
// another size is given.
//
// Then the whole warm start that the check is part of: TALEMO from its start
// to the list on a pseudo-terminal, for a packed database of that text whose
// cache entry is in place (so every start checks it), against the same
// database unpacked, in alternating rounds.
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
#include "bench/corpus/shipped_files.h"
#include "bench/corpus/timing.h"
#include "bench/terminal/pty_run.h"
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

// A database BENCH of the text in `dir`, packed or not, with the shipped
// settings and the markers of the bench's sources after them (a later line
// of a key wins).
bool BuildDatabase(const fs::path& dir, uint64_t bytes, bool packed) {
  bench::CopyShippedFiles(dir);
  std::ofstream(dir / "TALEMO.CFG", std::ios::binary | std::ios::app)
      << "TKD_LFT=91\r\nTKD_RGT=93\r\nSKD_LFT=123\r\nSKD_RGT=125\r\nWDW_END=END\r\n"
      << "COMPRESSION=" << (packed ? "ON" : "OFF") << "\r\n";
  if (!bench::WriteDatabaseSource((dir / "BENCH.UPD").string(), bytes, bench::ShapeForSize(bytes)))
    return false;
  return bench::BuildDatabase(dir, "BENCH", "benchmark");
}

// Milliseconds from TALEMO's start to the list's first screen.
double WarmStart(const fs::path& dir, const fs::path& cache) {
  bench::PtyRun run({BIN_DIR "/TALEMO", "BENCH"}, dir.string(),
                    {"XDG_CACHE_HOME=" + cache.string()});
  bench::PtyRun::Clock::time_point shown;
  if (!run.WaitForScreen("Entry 1:", &shown)) {
    std::fprintf(stderr, "%s: no first screen\n", dir.c_str());
    std::exit(1);
  }
  const double ms = std::chrono::duration<double, std::milli>(shown - run.started()).count();
  if (run.End("\x1b") != 0) {
    std::fprintf(stderr, "%s: TALEMO did not end with status 0 after Esc\n", dir.c_str());
    std::exit(1);
  }
  return ms;
}

// The warm start of the packed database against the unpacked one; the
// first start of the packed one fills the cache and is not counted. Exits
// when a start found the cache entry missing (it would have unpacked).
void TimeWarmStarts(const fs::path& work, uint64_t bytes, uint64_t megabytes, int rounds) {
  const fs::path plain = work / "plain", packed = work / "packed", cache = work / "cache";
  std::printf("building the %llu MB database, unpacked and packed\n",
              static_cast<unsigned long long>(megabytes));
  std::fflush(stdout);
  if (!BuildDatabase(plain, bytes, false) || !BuildDatabase(packed, bytes, true)) {
    std::fprintf(stderr, "the databases cannot be built (see build.log in %s)\n", work.c_str());
    std::exit(1);
  }
  if (!fs::exists(packed / "BENCH.DBC") || fs::exists(packed / "BENCH.DB")) {
    std::fprintf(stderr, "%s: the database was not packed\n", packed.c_str());
    std::exit(1);
  }
  (void)WarmStart(packed, cache);
  std::vector<double> plain_ms, packed_ms, ratios;
  for (int round = 0; round < rounds; ++round) {
    // The order alternates, so that both meet the same state of the machine.
    const bool packed_first = round % 2 == 1;
    const double a = WarmStart(packed_first ? packed : plain, cache);
    const double b = WarmStart(packed_first ? plain : packed, cache);
    plain_ms.push_back(packed_first ? b : a);
    packed_ms.push_back(packed_first ? a : b);
    ratios.push_back(packed_ms.back() / plain_ms.back());
  }
  std::size_t entries = 0;
  for (const auto& e : fs::recursive_directory_iterator(cache))
    if (e.path().extension() == ".DB") ++entries;
  if (entries != 1) {
    std::fprintf(stderr, "the cache holds %zu text entries, not the one\n", entries);
    std::exit(1);
  }
  std::printf("\nWarm start of %llu MB to the first screen, median of %d rounds\n\n",
              static_cast<unsigned long long>(megabytes), rounds);
  std::printf("| start | time |\n|---|---|\n| unpacked | %.0f ms |\n", bench::Median(plain_ms));
  std::printf("| packed, its cache entry checked and taken | %.0f ms |\n\n",
              bench::Median(packed_ms));
  char measured[32], reference[48];
  std::snprintf(measured, sizeof measured, "%.0f ms", bench::Median(packed_ms));
  std::snprintf(reference, sizeof reference, "unpacked %.0f ms", bench::Median(plain_ms));
  bench::TableRow("warm start, " + std::to_string(megabytes) + " MB packed, cache entry checked",
                  measured, reference, bench::RatioSpread(ratios), "within 1.1x unpacked");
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
  TimeWarmStarts(work, bytes, megabytes, rounds);
  if (argc <= 3) fs::remove_all(work);
  return 0;
}
