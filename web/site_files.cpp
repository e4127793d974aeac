// Writing, comparing and refusing the site's files.
#include "web/site_files.h"

#include "platform/dos_error.h"

namespace talemo {

SiteFiles::SiteFiles(DosFiles& files, std::string directory, bool force)
    : files_(files), directory_(std::move(directory)), force_(force) {
  while (directory_.size() > 1 && (directory_.back() == '/' || directory_.back() == '\\'))
    directory_.pop_back();
}

bool SiteFiles::Fail(std::string problem) {
  if (problem_.empty()) problem_ = std::move(problem);
  return false;
}

bool SiteFiles::MakeDirectory() {
  // Each missing part of the path in turn, the way mkdir -p does.
  for (std::size_t cut = 1; cut <= directory_.size(); ++cut) {
    if (cut < directory_.size() && directory_[cut] != '/' && directory_[cut] != '\\') continue;
    const std::string part = directory_.substr(0, cut);
    int attributes = 0;
    if (files_.GetAttributes(part, &attributes) == dos::kOk) {
      if (!(attributes & attr::kDirectory)) return Fail(part + ": exists and is no directory");
      continue;
    }
    if (int e = files_.MakeDirectory(part); e != dos::kOk)
      return Fail(part + ": cannot make the directory (" + DosErrorText(e) + ")");
  }
  return true;
}

bool SiteFiles::Holds(const std::string& path, std::string_view content, bool* exists) {
  DosHandle h = kNoHandle;
  *exists = files_.Open(path, OpenMode::kRead, &h) == dos::kOk;
  if (!*exists) return false;
  int64_t size = 0;
  bool same = files_.Size(h, &size) == dos::kOk && size == static_cast<int64_t>(content.size());
  if (same) {
    std::string old(content.size(), '\0');
    std::size_t done = 0;
    same = files_.Read(h, old.data(), old.size(), &done) == dos::kOk && done == old.size() &&
           old == content;
  }
  (void)files_.Close(h);
  return same;
}

bool SiteFiles::Write(std::string_view name, std::string_view content) {
  if (!problem_.empty()) return false;
  const std::string path = directory_ + "/" + std::string(name);
  bool exists = false;
  if (Holds(path, content, &exists)) {
    ++unchanged_;
    return true;
  }
  if (exists && !force_) {
    refused_.push_back(path);
    return true;
  }
  const std::string work = path + ".new";
  DosHandle h = kNoHandle;
  if (int e = files_.Create(work, attr::kArchive, &h); e != dos::kOk)
    return Fail(work + ": cannot be created (" + DosErrorText(e) + ")");
  std::size_t done = 0;
  const int e = files_.Write(h, content.data(), content.size(), &done);
  const int closed = files_.Close(h);
  int renamed = dos::kOk;
  if (e == dos::kOk && done == content.size() && closed == dos::kOk) {
    renamed = files_.Rename(work, path);
    if (renamed == dos::kOk) {
      ++written_;
      return true;
    }
  }
  (void)files_.Delete(work);
  if (renamed != dos::kOk) return Fail(path + ": cannot be replaced (" + DosErrorText(renamed) + ")");
  if (e != dos::kOk) return Fail(path + ": cannot be written (" + DosErrorText(e) + ")");
  if (closed != dos::kOk) return Fail(path + ": cannot be written (" + DosErrorText(closed) + ")");
  return Fail(path + ": cannot be written (the disk is full)");
}

}  // namespace talemo
