// The small DOS file operations of the builder and the updater: files by
// handle, fixed-width line records at computed byte positions, a copy that
// keeps the date and time, and a wait of timer ticks. Each runs under the
// critical-error guard and reports failure only through LastError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/platform.h"

namespace talemo {

// Creates the file (or empties an existing one) with the archive attribute
// and closes it again.
void CreateEmptyFile(Platform& pc, std::string_view name);
// Opens for reading and writing; `handle` gets -1 on failure.
void OpenReadWrite(Platform& pc, std::string_view name, DosHandle& handle);
// Handles 0 to 4 (the standard devices) are never closed: reason 6.
void CloseHandle(Platform& pc, DosHandle handle);
// Writes the text (its length is W) as record n (from 1), at byte
// n * W - W. W = 0 writes nothing and records reason 27; fewer bytes
// written than W records reason 21.
void WriteLineRecord(Platform& pc, DosHandle handle, std::string_view text, int32_t n);
// Reads record n of width W = the buffer's length into the buffer; past the
// end of the file reason 23 is recorded and the bytes not read keep their
// previous characters.
void ReadLineRecord(Platform& pc, DosHandle handle, std::string& buffer, int32_t n);
// Reads the records of width W from record n on into the buffer, as many
// bytes as the buffer is long, with one seek and one read: for a reader
// that takes the lines in order. `done` receives the bytes read; fewer
// than the buffer's length records reason 23, as ReadLineRecord does, and
// the bytes not read keep their previous characters.
void ReadLineRecords(Platform& pc, DosHandle handle, int width, int32_t n, std::string& buffer,
                     std::size_t& done);
void DeleteFile(Platform& pc, std::string_view name);
// Copies source to destination with the source's date and time. The buffer
// (more than 64 characters) is scratch space. `copy_status`: 0 buffer too
// short, 1 the source was not named or not opened, 2 the destination stage
// was reached; success is 2 with LastError 0.
void CopyFileKeepDate(Platform& pc, std::string_view source, std::string_view destination,
                      std::string& buffer, int& copy_status);
// Waits until the low byte of the tick counter has changed n times.
void WaitTicks(Platform& pc, int n);

}  // namespace talemo
