// Writing the source file through a work file and a rename.
#include "updater/source_file.h"

#include "database/source_charset.h"
#include "platform/byte_order_mark.h"
#include "platform/dos_error.h"

namespace talemo {

namespace {

// Large enough to write the source in few calls, small enough to keep a
// big database's source out of memory.
constexpr std::size_t kBufferBytes = 1 << 16;

DbResult Failure(const std::string& what, int error) {
  DbResult r;
  r.error = error;
  r.problem = what + " (" + DosErrorText(error) + ")";
  return r;
}

// Whether the source file now in place starts with a byte-order mark (an
// absent or unreadable one has none).
bool StartsWithMark(DosFiles& files, const std::string& name) {
  DosHandle handle = kNoHandle;
  if (files.Open(name, OpenMode::kRead, &handle) != dos::kOk) return false;
  char start[kUtf8ByteOrderMark.size()] = {};
  std::size_t done = 0;
  const bool read = files.Read(handle, start, sizeof start, &done) == dos::kOk;
  (void)files.Close(handle);
  return read && StartsWithByteOrderMark(std::string_view(start, done));
}

}  // namespace

SourceFile::SourceFile(DosFiles& files, std::string source_name, std::string work_name,
                       std::string_view line_end, bool utf8)
    : files_(files),
      source_name_(std::move(source_name)),
      work_name_(std::move(work_name)),
      line_end_(line_end),
      utf8_(utf8) {}

SourceFile::~SourceFile() { Abandon(); }

DbResult SourceFile::Create() {
  // Made new: a link someone planted under the work name is never written
  // through, and what a killed run left is cleared first.
  if (int e = CreateFixedWorkFile(files_, work_name_, &handle_)) {
    handle_ = kNoHandle;
    DbResult r = Failure("cannot create " + work_name_, e);
    if (e == dos::kFileExists)
      r.problem = "cannot create " + work_name_ +
                  ": the name is taken (a link, another user's file or another run's); "
                  "nothing is written";
    return r;
  }
  writer_ = std::make_unique<RecordWriter>(files_, handle_, kBufferBytes);
  // The builder passed over the mark of a UTF-8 source; the source written
  // back keeps it, as the editor that wrote it expects.
  if (utf8_ && StartsWithMark(files_, source_name_)) writer_->Append(kUtf8ByteOrderMark);
  return {};
}

void SourceFile::WriteLine(std::string_view text) {
  if (!writer_) return;
  if (utf8_) {
    EncodeSourceLine(text, &encoded_);
    writer_->Append(encoded_);
  } else {
    writer_->Append(text);
  }
  writer_->Append(line_end_);
}

void SourceFile::WriteLine(std::string_view text, std::span<const ReplacedCharacter> replaced) {
  if (!utf8_ || replaced.empty()) {
    WriteLine(text);
    return;
  }
  if (!writer_) return;
  EncodeRestoredLine(text, replaced, &encoded_);
  writer_->Append(encoded_);
  writer_->Append(line_end_);
}

void SourceFile::CloseWork() {
  writer_.reset();
  if (handle_ != kNoHandle) (void)files_.Close(handle_);
  handle_ = kNoHandle;
}

DbResult SourceFile::Finish() {
  if (!writer_) return Failure("cannot write " + source_name_, dos::kInvalidHandle);
  DbResult written = writer_->Flush();
  writer_.reset();
  const int closed = files_.Close(handle_);
  handle_ = kNoHandle;
  DbResult result;
  if (!written.ok()) {
    result = written;
    result.problem = "cannot write " + source_name_ + ": " + written.problem;
  } else if (closed != dos::kOk) {
    result = Failure("cannot write " + source_name_, closed);
  }
  if (result.ok())
    finished_ = true;
  else
    (void)files_.Delete(work_name_);
  return result;
}

DbResult SourceFile::Replace() {
  if (!finished_) return Failure("cannot write " + source_name_, dos::kInvalidHandle);
  finished_ = false;
  // Renaming over the old file is the one step that replaces it; if it
  // fails, the old file must stay, so there is no delete-and-retry.
  if (int e = files_.Rename(work_name_, source_name_)) {
    (void)files_.Delete(work_name_);
    return Failure("cannot replace " + source_name_, e);
  }
  return {};
}

void SourceFile::Abandon() {
  if (handle_ == kNoHandle && !finished_) return;
  CloseWork();
  finished_ = false;
  (void)files_.Delete(work_name_);
}

}  // namespace talemo
