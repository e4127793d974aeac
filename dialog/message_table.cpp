// TALOPT: loading the message table.
#include "dialog/message_table.h"

#include <algorithm>

#include "dialog/data_files.h"
#include "dialog/file_notice.h"
#include "dialog/text_lines.h"
#include "platform/byte_order_mark.h"
#include "platform/dos_files.h"
#include "primitives/disk_tests.h"

namespace talemo {
namespace {

[[noreturn]] void EndOnMissingFile(Platform& pc, std::string_view file_name,
                                   std::string_view problem) {
  ShowMissingFileNotice(pc, file_name, problem);
  pc.Exit(1);
}

}  // namespace

std::string LoadMessages(Platform& pc, MessageTable& table, std::string_view file_name,
                         std::string_view database_directory) {
  // The current directory first, then the database's, the user's and the
  // installed data.
  std::string file = FindDataFile(pc, file_name, database_directory);
  if (!HostFileExists(pc, file)) EndOnMissingFile(pc, file_name, "message file not found");
  std::string content;
  if (ReadWholeFile(pc.files(), file, &content) != 0) {
    EndOnMissingFile(pc, file_name, "message file cannot be read");
  }
  // An editor's byte-order mark is no part of the first message.
  const std::string_view text = WithoutByteOrderMark(content);
  std::vector<std::string> lines = SplitTextLines(text);
  if (const int end_mark = EndMarkLineBeforeText(text); end_mark != 0) {
    pc.Report(LineWarning(file, end_mark, kEndMarkWarning));
  }
  // Lines beyond the table's capacity are ignored; beyond the file's
  // messages they are no message of any program, and that is told.
  const int lines_read = static_cast<int>(lines.size());
  if (lines_read > table.file_messages) {
    pc.Report(LineWarning(file, table.file_messages + 1,
                          "the file holds " + std::to_string(table.file_messages) +
                              " messages; this line and any after it are passed over"));
  }
  const int count = std::min(lines_read, table.Capacity());
  for (int n = 1; n <= count; ++n) table[n] = std::move(lines[static_cast<std::size_t>(n) - 1]);
  return file;
}

}  // namespace talemo
