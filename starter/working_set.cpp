// Preparing the viewer's working set.
#include "starter/working_set.h"

#include <vector>

#include "platform/dos_error.h"
#include "primitives/dos.h"

namespace talemo {

namespace {

std::string Failure(const std::string& name, int error) {
  return name + ": " + DosErrorText(error);
}

std::string BaseName(const std::string& stem) {
  auto cut = stem.find_last_of("\\/:");
  return cut == std::string::npos ? stem : stem.substr(cut + 1);
}

}  // namespace

bool LocateDatabase(Platform& pc, const std::string& stem, DatabaseFiles* found,
                    std::string* message) {
  found->stem = stem;
  found->base = BaseName(stem);
  if (found->base.empty()) {
    *message = "no database name given";
    return false;
  }
  if (!HostFileExists(pc, stem + ".NDX")) {
    *message = "database " + stem + " not found (no " + stem + ".NDX)";
    return false;
  }
  if (HostFileExists(pc, stem + ".DB")) {
    found->packed = false;
  } else if (HostFileExists(pc, stem + ".DBC")) {
    found->packed = true;
  } else {
    *message = "database " + stem + " has no text file (" + stem + ".DB or " + stem + ".DBC)";
    return false;
  }
  found->has_keys = HostFileExists(pc, stem + ".KEY");
  return true;
}

bool CopyDosFile(Platform& pc, const std::string& from, const std::string& to,
                 std::string* message) {
  DosFiles& files = pc.files();
  DosHandle in = kNoHandle, out = kNoHandle;
  if (int e = files.Open(from, OpenMode::kRead, &in)) {
    *message = Failure(from, e);
    return false;
  }
  if (int e = files.Create(to, attr::kArchive, &out)) {
    (void)files.Close(in);
    *message = Failure(to, e);
    return false;
  }
  std::vector<char> buffer(1 << 20);
  bool ok = true;
  for (;;) {
    std::size_t got = 0, put = 0;
    if (int e = files.Read(in, buffer.data(), buffer.size(), &got)) {
      *message = Failure(from, e);
      ok = false;
      break;
    }
    if (got == 0) break;
    int e = files.Write(out, buffer.data(), got, &put);
    if (e || put < got) {
      *message = Failure(to, e ? e : dos::kDiskFull);
      ok = false;
      break;
    }
  }
  (void)files.Close(in);
  if (int e = files.Close(out); e && ok) {
    *message = Failure(to, e);
    ok = false;
  }
  return ok;
}

bool MakeWorkingSet(Platform& pc, const DatabaseFiles& db, const std::string& directory,
                    std::string* message) {
  const std::string work = directory + "/" + db.base;
  if (!CopyDosFile(pc, db.stem + ".NDX", work + ".NDX", message)) return false;
  if (db.has_keys && !CopyDosFile(pc, db.stem + ".KEY", work + ".KEY", message)) return false;
  if (!db.packed) return CopyDosFile(pc, db.stem + ".DB", work, message);

  std::string archive;
  if (int e = pc.files().HostPath(db.stem + ".DBC", &archive)) {
    *message = Failure(db.stem + ".DBC", e);
    return false;
  }
  int status = 0;
  int e = pc.shell().RunIn(directory, "LHA.EXE>NUL e /n2 /m /w" + directory + " " + archive,
                           &status);
  if (e != dos::kOk) {
    *message = e == dos::kFileNotFound ? std::string("LHA.EXE not found, cannot unpack ") + archive
                                       : Failure("LHA.EXE", e);
    return false;
  }
  // Other archivers may have stored the member in small letters; the DOS
  // names find it either way.
  FoundFile member;
  if (status != 0 || pc.files().FindFirst(work + ".DB", attr::kArchive, &member) != dos::kOk) {
    *message = "could not unpack " + archive + " (LHA.EXE exit status " + std::to_string(status) + ")";
    return false;
  }
  if (int r = pc.files().Rename(directory + "/" + member.name, work)) {
    *message = Failure(work, r);
    return false;
  }
  return true;
}

}  // namespace talemo
