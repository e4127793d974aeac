// TALOPT: the message table of a program, read from its message file.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// TALEMO.MSG serves the builder (messages 1 to 34) and the updater (1 to
// 35): the messages it holds for the two.
inline constexpr int kTalemoMessages = 35;

// Messages by number; entry 0 is never filled. The capacity is fixed when
// the table is made (60 for the viewer, 34 for the builder, 35 for the
// updater) and a message file never writes beyond it.
struct MessageTable {
  // `messages_of_file`: the messages of the file for every program that reads
  // it, when more than this table takes (the builder's TALEMO.MSG); a line
  // beyond them is no message of any program.
  explicit MessageTable(int capacity, int messages_of_file = 0)
      : entries(static_cast<std::size_t>(capacity) + 1),
        file_messages(std::max(capacity, messages_of_file)) {}
  std::vector<std::string> entries;
  int file_messages;
  const std::string& operator[](int n) const { return entries.at(static_cast<std::size_t>(n)); }
  std::string& operator[](int n) { return entries.at(static_cast<std::size_t>(n)); }
  int Capacity() const { return static_cast<int>(entries.size()) - 1; }
};

// Reads the message file (lines ended by CR LF or LF; line n is message n),
// looked for as FindDataFile does (`database_directory` right after the
// current directory). A missing file ends the program with the file's name
// and " ?" on row 1 and a non-zero exit status. Lines beyond the file's
// messages are passed over with a warning. Returns the name of the file
// read, for warnings about its lines.
std::string LoadMessages(Platform& pc, MessageTable& table, std::string_view file_name,
                         std::string_view database_directory = {});

}  // namespace talemo
