// Writing, closing and, for a stopped build, removing the new files.
#include "builder/output_files.h"

#include <algorithm>

#include "database/file_primitives.h"
#include "dialog/file_notice.h"
#include "platform/dos_error.h"
#include "primitives/disk_tests.h"

namespace talemo {

// Takes the output of a build from first line to finished files and turns failures into one stored
// message. Open creates the text and index files and their writers, which exist until Finish or
// Abandon drops them, so entries are appended between those calls. Key records and replaced
// characters gather in memory and are written whole afterwards. Files are opened under the work
// names, while messages give the names passed here.
OutputFiles::OutputFiles(Platform& pc, std::string index_name, std::string text_name,
                         std::string key_name)
    : pc_(pc),
      index_name_(std::move(index_name)),
      text_name_(std::move(text_name)),
      key_name_(std::move(key_name)),
      index_work_(index_name_),
      text_work_(text_name_),
      key_work_(key_name_) {}

// Call this before Open: Create, WriteKeyFile and Abandon all use the work names, which equal the
// final names until then. The side file of replaced characters is not affected.
void OutputFiles::WriteUnder(std::string index_work, std::string text_work, std::string key_work) {
  index_work_ = std::move(index_work);
  text_work_ = std::move(text_work);
  key_work_ = std::move(key_work);
}

OutputFiles::~OutputFiles() {
  text_writer_.reset();
  index_writer_.reset();
  if (text_ != kNoHandle) (void)pc_.files().Close(text_);
  if (index_ != kNoHandle) (void)pc_.files().Close(index_);
}

// The first failure wins, since later ones often follow from it. The result is false in either
// case, so callers can return it directly.
bool OutputFiles::Fail(const std::string& name, const DbResult& result) {
  if (error_.empty()) error_ = ReportText(name) + ": " + result.problem;
  return false;
}

bool OutputFiles::Fail(const std::string& name, const char* what, int dos_error) {
  return Fail(name, DbResult{dos_error, std::string(what) + ": " + DosErrorText(dos_error)});
}

bool OutputFiles::Create(const std::string& name, const std::string& work, DosHandle* handle) {
  // A nonzero result is a DOS error. The handle goes back to kNoHandle so that neither the
  // destructor nor Abandon closes a file that was never opened.
  if (int e = pc_.files().Create(work, attr::kArchive, handle)) {
    *handle = kNoHandle;
    return Fail(name, "cannot be created", e);
  }
  return true;
}

bool OutputFiles::Close(const std::string& name, DosHandle* handle,
                        std::unique_ptr<RecordWriter>* writer) {
  // Buffered records must reach the file before its handle closes. The flush result is held back
  // until after the close, so a failed flush still releases the handle and is the error reported.
  DbResult flushed = (*writer)->Flush();
  writer->reset();
  int e = pc_.files().Close(*handle);
  *handle = kNoHandle;
  if (!flushed.ok()) return Fail(name, flushed);
  if (e != 0) return Fail(name, "close", e);
  return true;
}

bool OutputFiles::Open(int width) {
  // A negative width becomes 0 before the cast, which would otherwise make it a huge unsigned
  // number.
  width_ = static_cast<std::size_t>(std::max(width, 0));
  if (!Create(text_name_, text_work_, &text_)) return false;
  text_writer_ = std::make_unique<RecordWriter>(pc_.files(), text_, 256 << 10);
  if (!Create(index_name_, index_work_, &index_)) return false;
  index_writer_ = std::make_unique<RecordWriter>(pc_.files(), index_, 1 << 16);
  return true;
}

bool OutputFiles::AppendEntry(const IndexRecord& record) {
  IndexBytes bytes = EncodeIndexRecord(record);
  index_writer_->Append({bytes.data(), bytes.size()});
  if (!index_writer_->status().ok()) return Fail(index_name_, index_writer_->status());
  return true;
}

bool OutputFiles::AddKey(const KeyRecord& record) {
  keys_.push_back(record);
  return true;
}

bool OutputFiles::Finish(const TrailerRecord& trailer) {
  IndexBytes bytes = EncodeTrailerRecord(trailer);
  index_writer_->Append({bytes.data(), bytes.size()});
  // Both closes run before the results are combined; joining the calls with && would leave the
  // index open after a text failure.
  bool text_ok = Close(text_name_, &text_, &text_writer_);
  bool index_ok = Close(index_name_, &index_, &index_writer_);
  return text_ok && index_ok;
}

bool OutputFiles::WriteKeyFile() {
  std::stable_sort(keys_.begin(), keys_.end(), KeyLess);
  // The qualifier picks the free function; the bare name would find this method.
  DbResult r = talemo::WriteKeyFile(pc_.files(), key_work_, keys_);
  if (!r.ok()) return Fail(key_name_, r);
  return true;
}

bool OutputFiles::WriteReplacedFile(int64_t text_lines) {
  if (replaced_name_.empty()) return true;
  if (replaced_.empty()) {
    if (FileExists(pc_, replaced_name_)) DeleteFile(pc_, replaced_name_);
    return true;
  }
  DbResult r = WriteReplacedCharacters(pc_.files(), replaced_name_, static_cast<int>(width_),
                                       static_cast<int32_t>(text_lines), replaced_);
  if (!r.ok()) return Fail(replaced_name_, r);
  return true;
}

void OutputFiles::Abandon() {
  text_writer_.reset();
  index_writer_.reset();
  if (text_ != kNoHandle) (void)pc_.files().Close(text_);
  if (index_ != kNoHandle) (void)pc_.files().Close(index_);
  // Clearing the handles keeps the destructor from closing them again.
  text_ = index_ = kNoHandle;
  DeleteFile(pc_, text_work_);
  DeleteFile(pc_, index_work_);
  DeleteFile(pc_, key_work_);
}

}  // namespace talemo
