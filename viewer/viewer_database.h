// The database a run has open: its files and the shape they give it.
#pragma once

#include <string>

#include "platform/dos_files.h"
#include "platform/platform.h"

namespace talemo {

struct ViewerDatabase {
  // Closes the files that are open.
  void Close(Platform& pc);

  // kNoHandle when not open.
  DosHandle index_file = kNoHandle;  // WorkName + ".NDX", records of 88
  DosHandle key_file = kNoHandle;    // WorkName + ".KEY", records of 46
  DosHandle text_file = kNoHandle;   // WorkName, lines of W bytes

  int EntryCount = 0;
  int KeyCount = 0;
  int W = 78;               // text-file line width
  std::string line_buffer;  // one text-file line, W characters
};

}  // namespace talemo
