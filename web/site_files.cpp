// Writing, comparing and refusing the site's files.
#include "web/site_files.h"

#include <algorithm>

#include "platform/dos_error.h"

namespace talemo {
namespace {

// How much may wait for the writer: enough to keep it busy, little enough
// that a large site never sits in memory.
constexpr std::size_t kQueueBytes = std::size_t{32} << 20;

}  // namespace

SiteFiles::SiteFiles(DosFiles& files, std::string directory, bool force)
    : files_(files), directory_(std::move(directory)), force_(force) {
  // Trailing separators go, since WriteOne puts its own "/" before each name: "out//" becomes
  // "out". A lone "/" stays, so the root does not turn into an empty path.
  while (directory_.size() > 1 && (directory_.back() == '/' || directory_.back() == '\\'))
    directory_.pop_back();
}

SiteFiles::~SiteFiles() { Finish(); }

// Gives a copy made under the lock, because the writer thread may set the text while the caller
// asks.
std::string SiteFiles::problem() const {
  std::lock_guard<std::mutex> hold(lock_);
  return problem_;
}

bool SiteFiles::MakeDirectory() {
  // Each missing part of the path in turn, the way mkdir -p does.
  for (std::size_t cut = 1; cut <= directory_.size(); ++cut) {
    // Only a separator or the end of the path closes a part: "site/html" is tried as "site" at cut
    // 4, then whole at cut 9.
    if (cut < directory_.size() && directory_[cut] != '/' && directory_[cut] != '\\') continue;
    const std::string part = directory_.substr(0, cut);
    int attributes = 0;
    if (files_.GetAttributes(part, &attributes) == dos::kOk) {
      if (!(attributes & attr::kDirectory)) {
        problem_ = part + ": exists and is no directory";
        return false;
      }
      continue;
    }
    if (int e = files_.MakeDirectory(part); e != dos::kOk) {
      problem_ = part + ": cannot make the directory (" + DosErrorText(e) + ")";
      return false;
    }
  }
  std::vector<std::string> names;
  if (int e = files_.ListDirectory(directory_, &names); e != dos::kOk) {
    problem_ = directory_ + ": cannot be read (" + DosErrorText(e) + ")";
    return false;
  }
  // Work files of a run that was killed before it could rename them; they
  // are no part of the site.
  const std::vector<std::string> removed =
      RemoveLeftovers(files_, directory_, IsWorkFileName, FileFacts::Kind::kFile);
  // WriteOne reads present_ without the lock, so it must be filled here, before the first Write
  // starts the thread, and stay unchanged afterwards.
  for (const std::string& name : names) {
    if (std::find(removed.begin(), removed.end(), name) == removed.end()) present_.insert(name);
  }
  return true;
}

bool SiteFiles::Write(std::string name, std::string content) {
  std::unique_lock<std::mutex> hold(lock_);
  if (!problem_.empty()) return false;
  handed_.insert(name);
  if (!writer_.joinable()) writer_ = std::thread([this] { WriteOut(); });
  // An empty queue admits a file of any size; otherwise one larger than kQueueBytes would wait
  // forever. The total can thus pass the limit by the last file added.
  changed_.wait(hold, [&] { return queue_.empty() || queued_bytes_ < kQueueBytes; });
  queued_bytes_ += content.size();
  queue_.emplace_back(std::move(name), std::move(content));
  changed_.notify_all();
  return true;
}

std::vector<std::string> SiteFiles::NotHandedOver() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::string> names;
  for (const std::string& name : present_)
    if (!handed_.count(name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

void SiteFiles::Finish() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closing_ = true;
    changed_.notify_all();
  }
  if (writer_.joinable()) writer_.join();
  // Reset so that a Write after Finish can start a new thread that stays until the next Finish.
  closing_ = false;
}

void SiteFiles::WriteOut() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    changed_.wait(hold, [&] { return !queue_.empty() || closing_; });
    // Closing ends the thread only once the queue is drained, so files handed over before Finish
    // are still dealt with.
    if (queue_.empty()) return;
    std::pair<std::string, std::string> file = std::move(queue_.front());
    queue_.pop_front();
    queued_bytes_ -= file.second.size();
    changed_.notify_all();
    // The queue is still emptied, so that a Write waiting for room and the join in Finish both
    // come to an end.
    if (!problem_.empty()) continue;  // nothing more after a failure
    // WriteOne and Count take this lock themselves, and the caller can queue more pages during the
    // disk work.
    hold.unlock();
    WriteOne(file.first, file.second);
    hold.lock();
  }
}

// Runs without the lock but for the counts.
void SiteFiles::WriteOne(const std::string& name, const std::string& content) {
  const std::string path = directory_ + "/" + name;
  if (!present_.count(name)) {
    const int e = files_.WriteExactFile(directory_, name, content, false);
    // A name that turned up since the start, such as one handed over twice, goes on to the
    // comparison below.
    if (e != dos::kNameExists) {
      Count(path, e);
      return;
    }
  }
  std::string old;
  const int read = files_.ReadExactFile(directory_, name, &old);
  if (read == dos::kOk && old == content) {
    std::lock_guard<std::mutex> hold(lock_);
    ++unchanged_;
    return;
  }
  // An old file that cannot be read counts as different and is refused without force_; one that
  // has vanished is simply written.
  if (read != dos::kFileNotFound && !force_) {
    std::lock_guard<std::mutex> hold(lock_);
    refused_.push_back(path);
    return;
  }
  Count(path, files_.WriteExactFile(directory_, name, content, true));
}

void SiteFiles::Count(const std::string& path, int error) {
  std::lock_guard<std::mutex> hold(lock_);
  if (error == dos::kOk) {
    // Only the first failure is kept in problem_; its being set is what stops Write and WriteOut.
    ++written_;
  } else if (problem_.empty()) {
    problem_ = path + ": cannot be written (" + DosErrorText(error) + ")";
  }
}

}  // namespace talemo
