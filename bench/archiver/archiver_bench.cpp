// Packing benchmark: one generated database text file (100 MB unless told otherwise) packed in the
// same run by the lh5 compressor in process, by LHA.EXE as the builder runs it, by gzip -6 and by
// Debian's jlha (lh5). Goals: our archive no larger than jlha's, our packing no slower than gzip -6.
//   archiver_bench [megabytes] [work directory]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "database_text.h"
#include "lh5_encoder.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  double seconds = 0;
  std::uintmax_t size = 0;
  bool ran = false;
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Result TimeCommand(const std::string& command, const fs::path& output) {
  Result r;
  fs::remove(output);
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  r.seconds = Since(start);
  r.ran = status == 0 && fs::exists(output);
  if (r.ran) r.size = fs::file_size(output);
  return r;
}

void Report(const char* name, const Result& r, std::size_t original) {
  if (!r.ran) {
    std::printf("%-22s did not run\n", name);
    return;
  }
  std::printf("%-22s %12ju bytes  %6.2f%%  %7.2f s  %7.1f MB/s\n", name, r.size, 100.0 * static_cast<double>(r.size) / static_cast<double>(original),
              r.seconds, static_cast<double>(original) / 1e6 / r.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "lha-bench";
  fs::create_directories(dir / "lha");
  const std::size_t size = megabytes * 1000 * 1000;

  const std::string text = bench::MakeDatabaseText(size);
  const fs::path source = dir / "bench.db";
  std::ofstream(source, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  std::printf("database text: %zu bytes, 100-character lines\n\n", text.size());

  Result in_process;
  {
    const auto start = std::chrono::steady_clock::now();
    const auto packed = lha::Lh5Compress({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    in_process.seconds = Since(start);
    in_process.size = packed.size();
    in_process.ran = true;
  }

  fs::copy_file(source, dir / "lha" / "manual.db", fs::copy_options::overwrite_existing);
  const Result program = TimeCommand("cd '" + (dir / "lha").string() + "' && '" LHA_EXE_PATH "' m /n2 /m MANUAL.DBC MANUAL.DB",
                                     dir / "lha" / "MANUAL.DBC");
  const Result gzip = TimeCommand("gzip -6 -c '" + source.string() + "' > '" + (dir / "bench.gz").string() + "'", dir / "bench.gz");
  const Result jlha = TimeCommand("cd '" + dir.string() + "' && jlha a bench.lzh bench.db >/dev/null 2>&1", dir / "bench.lzh");

  Report("lh5 encoder (memory)", in_process, text.size());
  Report("LHA.EXE m", program, text.size());
  Report("gzip -6", gzip, text.size());
  Report("jlha a (lh5)", jlha, text.size());

  if (program.ran && jlha.ran)
    std::printf("\nsize goal (<= jlha):   %s (%+jd bytes)\n", program.size <= jlha.size ? "met" : "MISSED",
                static_cast<std::intmax_t>(program.size) - static_cast<std::intmax_t>(jlha.size));
  if (program.ran && gzip.ran)
    std::printf("time goal (<= gzip -6): %s (%.2f s vs %.2f s)\n", program.seconds <= gzip.seconds ? "met" : "MISSED",
                program.seconds, gzip.seconds);
  fs::remove_all(dir);
  return 0;
}
