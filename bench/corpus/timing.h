// What the benchmarks share besides their text: the median of a set of
// figures, a command's wall time, the settings of their databases and the
// work directory with its source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// The middle value (the mean of the two middle ones for an even count);
// 0 for none.
[[nodiscard]] double Median(std::vector<double> values);

// Wall time of a shell command; a command that fails ends the benchmark,
// since its time would mean nothing.
double CommandSeconds(const std::string& command);

// Two commands timed `pairs` times, the order alternating from pair to
// pair so that both meet the same state of the machine: each one's times
// and the ratios of the first's to the second's.
struct PairTimes {
  std::vector<double> first, second, ratios;
};
[[nodiscard]] PairTimes AlternatingPairs(const std::string& first, const std::string& second,
                                         int pairs);
// "median M (lowest L, highest H)" of the ratios.
[[nodiscard]] std::string RatioSpread(const std::vector<double>& ratios);

// One row of bench/run_all's table, on standard output as
// "TABLE|figure|measured|reference|ratio|goal" for the script to gather.
void TableRow(const std::string& figure, const std::string& measured, const std::string& reference,
              const std::string& ratio, const std::string& goal);
// Seconds as "0.123 s" or "45 ms".
[[nodiscard]] std::string Duration(double seconds);

// TALEMO.MSG and TALEMO.CFG in the current directory for sources of
// WriteDatabaseSource: anchors [ ], links { }, window ends "END", no packing.
void WriteBenchSettings();

// The work directory of a bench that builds BENCH.UPD: `given` when it is
// not empty, else a new one under the temporary directory named `prefix`
// and the process number. It is made and entered, and gets the settings and
// a BENCH.UPD of `megabytes` of real text in the shape for its size. An
// empty path (said on standard error) when the source cannot be written.
[[nodiscard]] std::filesystem::path EnterBenchDatabase(const std::filesystem::path& given,
                                                       const std::string& prefix,
                                                       uint64_t megabytes);

// The arguments of a bench of pairs, `[megabytes] [pairs] [work directory]`
// (100 MB and 7 pairs unless given), and its database entered as
// EnterBenchDatabase does; `dir` is empty when that failed. A directory
// of the bench's own (`keep` false) is to be removed at the end.
struct PairBench {
  uint64_t megabytes = 100;
  int pairs = 7;
  std::filesystem::path dir;
  bool keep = false;
};
[[nodiscard]] PairBench EnterPairBench(int argc, char** argv, const std::string& prefix);

}  // namespace bench
