// What the benchmarks share besides their text: the median of a set of
// figures, a command's wall time, and the settings of their databases.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The middle value (the mean of the two middle ones for an even count);
// 0 for none.
[[nodiscard]] double Median(std::vector<double> values);

// Wall time of a shell command; a command that fails ends the benchmark,
// since its time would mean nothing.
double CommandSeconds(const std::string& command);

// TALEMO.MSG and TALEMO.CFG in the current directory for sources of
// WriteDatabaseSource: anchors [ ], links { }, window ends "END", no packing.
void WriteBenchSettings();

}  // namespace bench
