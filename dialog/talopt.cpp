// TALOPT: loading the message table, and the stack of saved screens kept in
// DOS memory blocks.
#include "dialog/talopt.h"

#include <algorithm>

#include "dialog/data_files.h"
#include "dialog/file_notice.h"
#include "dialog/memoryq.h"
#include "dialog/text_lines.h"
#include "platform/dos_files.h"
#include "primitives/dos.h"

namespace talemo {
namespace {

constexpr uint32_t kScreenBytes = VideoMemory::kBytes;  // 4000
constexpr uint32_t kSavedScreenBlock = 4010;

[[noreturn]] void EndOnMissingFile(Platform& pc, std::string_view file_name,
                                   std::string_view problem) {
  ShowMissingFileNotice(pc, file_name, problem);
  pc.Exit(1);
}

// Entries 1..capacity hold blocks; anything else lies outside the table.
bool InTable(const ScreenStack& stack, int entry) {
  return entry >= 1 && static_cast<std::size_t>(entry) < stack.table.size();
}

}  // namespace

void LoadMessages(Platform& pc, MessageTable& table, std::string_view file_name,
                  std::string_view database_directory) {
  // The current directory first, then the database's, the user's and the
  // installed data.
  const std::string file = FindDataFile(pc, file_name, database_directory);
  if (!HostFileExists(pc, file)) EndOnMissingFile(pc, file_name, "message file not found");
  std::string content;
  if (ReadWholeFile(pc.files(), file, &content) != 0) {
    EndOnMissingFile(pc, file_name, "message file cannot be read");
  }
  std::vector<std::string> lines = SplitTextLines(content);
  // Lines beyond the table's capacity are ignored.
  const int count = std::min(static_cast<int>(lines.size()), table.Capacity());
  for (int n = 1; n <= count; ++n) table[n] = std::move(lines[static_cast<std::size_t>(n) - 1]);
}

void PushScreen(Platform& pc, ScreenStack& stack, int& depth) {
  if (!InTable(stack, depth + 1)) return;
  uint32_t address = 0;
  int error = 0;
  AllocBlock(pc, kSavedScreenBlock, address, error);
  ++depth;
  stack.table[static_cast<std::size_t>(depth)] = error == 0 ? address : 0;
  if (error != 0) {
    pc.speaker().Bell();
    return;
  }
  FarCopy(pc, VideoMemory::kLinearAddress, address, kScreenBytes);
}

void PopScreen(Platform& pc, ScreenStack& stack, int& depth) {
  if (!InTable(stack, depth)) return;
  uint32_t& entry = stack.table[static_cast<std::size_t>(depth)];
  if (entry != 0) {
    FarCopy(pc, entry, VideoMemory::kLinearAddress, kScreenBytes);
    int error = 0;
    FreeBlock(pc, entry, error);  // a failed free changes nothing the caller can act on
    entry = 0;
  }
  --depth;
}

}  // namespace talemo
