// Archiver benchmark, on one database text file (100 MB unless told otherwise) in one run:
//  1. the compressor in process at several match-search chain lengths (time and size), the table
//     the default chain length is chosen from; the decoder and the CRC-16 in process;
//  2. packing: LHA.EXE m against gzip -6 and Debian's jlha (lh5);
//  3. extraction of LHA.EXE's archive: LHA.EXE e against jlha x, and gzip -d of gzip's file.
// The commands run in alternation, round by round, so that a change in the machine's load falls on
// all of them; each figure is the median of the rounds, each ratio the median of the rounds'
// ratios with its lowest and highest.
//   archiver_bench [megabytes] [rounds] [work directory] [text file]
// Without a text file, generated database text is used; a text file is repeated to the size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/corpus/timing.h"
#include "crc16.h"
#include "database_text.h"
#include "lh5_decoder.h"
#include "lh5_encoder.h"

namespace {

namespace fs = std::filesystem;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One command measured over the rounds: its times, and the size of what it wrote.
struct Series {
  Series(std::string n, std::string c, fs::path o)
      : name(std::move(n)), command(std::move(c)), output(std::move(o)) {}

  std::string name;
  std::string command;
  fs::path output;
  std::vector<double> seconds;
  std::uintmax_t size = 0;
  bool failed = false;

  void RunOnce() {
    fs::remove(output);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    seconds.push_back(Since(start));
    if (status != 0 || !fs::exists(output)) failed = true;
    if (!failed) size = fs::file_size(output);
  }
};

void Report(const Series& s, std::size_t original) {
  if (s.failed) {
    std::printf("  %-26s did not run\n", s.name.c_str());
    return;
  }
  const double t = bench::Median(s.seconds);
  std::printf("  %-26s %11ju bytes  %6.2f%%  %7.3f s  %7.1f MB/s\n", s.name.c_str(), s.size,
              100.0 * static_cast<double>(s.size) / static_cast<double>(original), t,
              static_cast<double>(original) / 1e6 / t);
}

// Median of the per-round ratios a/b, with their spread, against a goal.
void Ratio(const char* what, const Series& a, const Series& b, double goal) {
  if (a.failed || b.failed) return;
  std::vector<double> r;
  for (std::size_t i = 0; i < a.seconds.size() && i < b.seconds.size(); ++i)
    r.push_back(a.seconds[i] / b.seconds[i]);
  const double m = bench::Median(r);
  std::printf("  %-40s %5.2fx (%.2f to %.2f)  goal <= %.1fx: %s\n", what, m,
              *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end()), goal,
              m <= goal ? "met" : "MISSED");
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::string LoadText(std::size_t size, const char* file) {
  if (file == nullptr) return bench::MakeDatabaseText(size);
  std::ifstream in(file, std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  if (source.empty()) return {};
  std::string text;
  text.reserve(size + source.size());
  while (text.size() < size) text += source;
  text.resize(size);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const fs::path dir = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path() / "lha-bench";
  const char* text_file = argc > 4 ? argv[4] : nullptr;
  const std::size_t size = megabytes * 1000 * 1000;

  const std::string text = LoadText(size, text_file);
  if (text.empty()) {
    std::fprintf(stderr, "archiver_bench: %s: no text\n", text_file);
    return 1;
  }
  fs::remove_all(dir);
  for (const char* sub : {"lha", "jlha", "out-lha", "out-jlha"}) fs::create_directories(dir / sub);
  const fs::path source = dir / "bench.db";
  std::ofstream(source, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  std::printf("database text: %zu bytes from %s; %d rounds, medians\n\n", text.size(),
              text_file ? text_file : "the generator", rounds);

  std::printf("compressor in memory, by match-search chain length:\n");
  std::printf("  %6s %12s %8s %9s %9s\n", "chain", "bytes", "ratio", "seconds", "MB/s");
  const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  for (const int chain : {16, 32, 64, 128, 256}) {
    lha::Lh5Tuning tuning;
    tuning.max_chain = chain;
    std::vector<double> seconds;
    std::size_t packed = 0;
    for (int r = 0; r < rounds; ++r) {
      const auto start = std::chrono::steady_clock::now();
      packed = lha::Lh5Compress(input, tuning).size();
      seconds.push_back(Since(start));
    }
    const double t = bench::Median(seconds);
    std::printf("  %6d %12zu %7.2f%% %9.3f %9.1f%s\n", chain, packed,
                100.0 * static_cast<double>(packed) / static_cast<double>(text.size()), t,
                static_cast<double>(text.size()) / 1e6 / t,
                chain == lha::Lh5Tuning{}.max_chain ? "   <- LHA.EXE's" : "");
  }

  // The two halves of extraction in memory: decoding, and the one CRC pass over its output.
  {
    const std::vector<std::uint8_t> packed = lha::Lh5Compress(input);
    std::vector<double> decode_seconds;
    std::vector<double> crc_seconds;
    std::uint16_t crc = 0;
    for (int r = 0; r < rounds; ++r) {
      std::size_t at = 0;
      lha::Lh5Decoder decoder(13, packed.size(), input.size(),
                              [&](std::span<std::uint8_t> buffer, std::size_t& got) {
                                got = std::min(buffer.size(), packed.size() - at);
                                std::memcpy(buffer.data(), packed.data() + at, got);
                                at += got;
                                return lha::Status();
                              });
      std::size_t made = 0;
      auto start = std::chrono::steady_clock::now();
      for (std::span<const std::uint8_t> piece; decoder.Next(piece).ok() && !piece.empty();)
        made += piece.size();
      decode_seconds.push_back(Since(start));
      if (made != input.size())
        std::printf("  the decoder gave %zu bytes, not %zu\n", made, input.size());
      start = std::chrono::steady_clock::now();
      crc = lha::Crc16Update(0, input);
      crc_seconds.push_back(Since(start));
    }
    std::printf(
        "\ndecoder in memory %.3f s (%.1f MB/s); CRC-16 over its output %.3f s (%.1f MB/s, %04X)\n",
        bench::Median(decode_seconds),
        static_cast<double>(input.size()) / 1e6 / bench::Median(decode_seconds),
        bench::Median(crc_seconds),
        static_cast<double>(input.size()) / 1e6 / bench::Median(crc_seconds), crc);
  }

  // Packing. LHA.EXE moves its file into the archive, so each round starts from a fresh copy
  // (the copy is outside the timing).
  Series pack{"LHA.EXE m",
              "cd " + Quote(dir / "lha") + " && '" LHA_EXE_PATH "' m /n2 /m MANUAL.DBC MANUAL.DB",
              dir / "lha" / "MANUAL.DBC"};
  Series gzip{"gzip -6", "gzip -6 -c " + Quote(source) + " > " + Quote(dir / "bench.gz"),
              dir / "bench.gz"};
  Series jlha{"jlha a (lh5)",
              "cd " + Quote(dir / "jlha") + " && jlha a bench.lzh manual.db >/dev/null 2>&1",
              dir / "jlha" / "bench.lzh"};
  for (int r = 0; r < rounds; ++r) {
    fs::copy_file(source, dir / "lha" / "manual.db", fs::copy_options::overwrite_existing);
    pack.RunOnce();
    gzip.RunOnce();
    fs::copy_file(source, dir / "jlha" / "manual.db", fs::copy_options::overwrite_existing);
    jlha.RunOnce();
  }
  std::printf("\npacking:\n");
  Report(pack, text.size());
  Report(gzip, text.size());
  Report(jlha, text.size());

  // Extraction of the same archive (LHA.EXE's) by both archivers; gzip -d of gzip's file.
  Series unpack{
      "LHA.EXE e",
      "cd " + Quote(dir / "out-lha") + " && '" LHA_EXE_PATH "' e /n2 /m /w ../lha/MANUAL.DBC",
      dir / "out-lha" / "manual.db"};
  Series jlha_x{"jlha x",
                "cd " + Quote(dir / "out-jlha") + " && jlha xf ../lha/MANUAL.DBC >/dev/null 2>&1",
                dir / "out-jlha" / "manual.db"};
  Series gunzip{"gzip -d",
                "gzip -d -c " + Quote(dir / "bench.gz") + " > " + Quote(dir / "gunzip.db"),
                dir / "gunzip.db"};
  for (int r = 0; r < rounds; ++r) {
    unpack.RunOnce();
    jlha_x.RunOnce();
    gunzip.RunOnce();
  }
  std::printf("\nextraction (sizes are of the text written):\n");
  Report(unpack, text.size());
  Report(jlha_x, text.size());
  Report(gunzip, text.size());
  if (unpack.size != text.size())
    std::printf("  LHA.EXE e wrote %ju bytes, not %zu\n", unpack.size, text.size());

  std::printf("\ngoals:\n");
  if (!pack.failed && !jlha.failed)
    std::printf("  %-40s %+jd bytes: %s\n", "archive size vs jlha's",
                static_cast<std::intmax_t>(pack.size) - static_cast<std::intmax_t>(jlha.size),
                pack.size <= jlha.size ? "met" : "MISSED");
  Ratio("packing time vs gzip -6", pack, gzip, 0.7);
  Ratio("extraction time vs jlha x", unpack, jlha_x, 1.0);
  Ratio("extraction time vs gzip -d (stretch)", unpack, gunzip, 1.0);
  fs::remove_all(dir);
  return 0;
}
