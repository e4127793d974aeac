// A host file's bytes read and written whole, for tests that run the real
// programs on files (tests/common).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace talemo::testing_support {

inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Write(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace talemo::testing_support
