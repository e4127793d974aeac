// Building apart and putting the files in place together.
#include "database/staged_build.h"

#include "platform/dos_error.h"

namespace talemo {
namespace {

constexpr std::string_view kStageMark = ".cre-";
// The file that marks a private directory as complete; it lists the
// endings of the files the new database has, one a line.
constexpr std::string_view kDoneFile = "DONE";

struct StemParts {
  std::string directory;  // with its separator, or empty
  std::string base;
};

StemParts SplitStem(std::string_view stem) {
  const std::size_t cut = stem.find_last_of("\\/:");
  if (cut == std::string_view::npos) return {{}, std::string(stem)};
  return {std::string(stem.substr(0, cut + 1)), std::string(stem.substr(cut + 1))};
}

std::string StagePrefix(std::string_view stem) {
  const StemParts parts = SplitStem(stem);
  return "." + parts.base + std::string(kStageMark);
}

// The directory to list for the private directories of `stem`.
std::string ListedDirectory(std::string_view stem) {
  const StemParts parts = SplitStem(stem);
  return parts.directory.empty() ? std::string(".") : parts.directory;
}

bool Has(DosFiles& files, const std::string& name) {
  FileFacts facts;
  return files.Inspect(name, &facts) == dos::kOk;
}

// Moves the complete files of `stage` over those of `stem`, each ending
// that `done` lists, and removes the old file of every other ending. The
// index goes last, after the old files the new database has not, and
// nothing follows a failure: a database without its new index is still
// the old one to every reader.
int MoveInPlace(DosFiles& files, const std::string& stage, std::string_view stem,
                const std::string& done, std::vector<std::string>* moved) {
  const std::string base = SplitStem(stem).base;
  auto listed = [&](std::string_view ending) {
    return done.find(std::string(ending) + "\n") != std::string::npos;
  };
  auto move = [&](std::string_view ending) {
    const std::string from = stage + "/" + base + std::string(ending);
    if (!listed(ending) || !Has(files, from)) return dos::kOk;  // none, or moved before a cut
    const std::string target = std::string(stem) + std::string(ending);
    const int e = files.Rename(from, target);
    if (e == dos::kOk && moved != nullptr) moved->push_back(target);
    return e;
  };
  constexpr std::string_view kIndex = ".NDX";
  for (std::string_view ending : kDatabaseFileEndings) {
    if (ending == kIndex) continue;
    if (int e = move(ending)) return e;
  }
  for (std::string_view ending : kDatabaseFileEndings) {
    const std::string old = std::string(stem) + std::string(ending);
    if (listed(ending) || !Has(files, old)) continue;
    if (int e = files.Delete(old)) return e;
  }
  return move(kIndex);
}

// This user's private directories of builds of `stem`, as full names.
std::vector<std::string> StagesOf(DosFiles& files, std::string_view stem) {
  std::vector<std::string> names, stages;
  const std::string directory = ListedDirectory(stem);
  if (files.ListDirectory(directory, &names) != dos::kOk) return stages;
  const std::string prefix = StagePrefix(stem);
  for (const std::string& name : names) {
    if (!IsTemporaryName(name, prefix)) continue;
    const std::string path = SplitStem(stem).directory + name;
    FileFacts facts;
    // Only a directory that no one else can have filled.
    if (files.Inspect(path, &facts) != dos::kOk || facts.kind != FileFacts::Kind::kDirectory ||
        !facts.mine || (facts.permissions & 077) != 0)
      continue;
    stages.push_back(path);
  }
  return stages;
}

}  // namespace

StagedBuild::StagedBuild(DosFiles& files, std::string stem)
    : files_(files), stem_(std::move(stem)) {}

StagedBuild::~StagedBuild() { Abandon(); }

bool StagedBuild::Begin(std::string* problem) {
  const StemParts parts = SplitStem(stem_);
  // MakePrivateDirectory takes a directory before a "/".
  const std::string prefix =
      (parts.directory.empty() ? std::string("./") : parts.directory + "/") + StagePrefix(stem_);
  if (int e = files_.MakePrivateDirectory(prefix, &directory_)) {
    directory_.clear();
    *problem = ListedDirectory(stem_) + ": cannot make a work directory for the build (" +
               DosErrorText(e) + ")";
    return false;
  }
  return true;
}

std::string StagedBuild::Staged(std::string_view ending) const {
  return directory_ + "/" + SplitStem(stem_).base + std::string(ending);
}

bool StagedBuild::Commit(std::string* problem) {
  std::string done;
  for (std::string_view ending : kDatabaseFileEndings) {
    if (Has(files_, Staged(ending))) done += std::string(ending) + "\n";
  }
  // From the mark on, the build counts as made: what this run does not
  // move, the next program moves.
  // Written whole or not at all: a part of the list would have the next
  // program remove a file the new database has.
  if (int e = ReplaceWholeFile(files_, directory_ + "/" + std::string(kDoneFile), done)) {
    *problem = directory_ + ": cannot mark the build complete (" + DosErrorText(e) + ")";
    return false;
  }
  if (int e = MoveInPlace(files_, directory_, stem_, done, nullptr)) {
    *problem = stem_ + ": the new files cannot all be put in place (" + DosErrorText(e) + ")";
    directory_.clear();  // kept, for the next program to finish
    return false;
  }
  Abandon();
  return true;
}

void StagedBuild::Abandon() {
  if (directory_.empty()) return;
  (void)files_.RemoveTree(directory_);
  directory_.clear();
}

std::vector<std::string> FinishInterruptedBuild(DosFiles& files, std::string_view stem) {
  std::vector<std::string> moved;
  for (const std::string& stage : StagesOf(files, stem)) {
    std::string done;
    bool cut = false;
    if (ReadSmallFile(files, stage + "/" + std::string(kDoneFile), 256, &done, &cut) != dos::kOk ||
        cut)
      continue;
    if (MoveInPlace(files, stage, stem, done, &moved) == dos::kOk) (void)files.RemoveTree(stage);
  }
  return moved;
}

std::vector<std::string> RemoveAbandonedBuilds(DosFiles& files, std::string_view stem) {
  const std::string prefix = StagePrefix(stem);
  return RemoveLeftovers(
      files, ListedDirectory(stem),
      [&](std::string_view entry) { return IsTemporaryName(entry, prefix); },
      FileFacts::Kind::kDirectory);
}

}  // namespace talemo
