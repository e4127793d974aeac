// The buffered file copy.
#include "authoring/file_copy.h"

#include <vector>

#include "platform/dos_error.h"

namespace talemo {

// Copies through the DOS file services in pieces of up to 1 MiB, looking for a termination signal
// before each piece; after a failure the partly written target stays for the caller to remove.
// MakeDirectories builds a path from the top down.
bool CopyDosFile(Platform& pc, const std::string& from, const std::string& to,
                 std::string* message) {
  DosFiles& files = pc.files();
  auto failure = [message](const std::string& name, int error) {
    *message = name + ": " + DosErrorText(error);
    return false;
  };
  DosHandle in = kNoHandle, out = kNoHandle;
  if (int e = files.Open(from, OpenMode::kRead, &in)) return failure(from, e);
  if (int e = files.Create(to, attr::kArchive, &out)) {
    (void)files.Close(in);
    return failure(to, e);
  }
  std::vector<char> buffer(1 << 20);
  bool ok = true;
  for (;;) {
    if (int sig = pc.shell().TerminationSignal()) {
      *message = "interrupted by signal " + std::to_string(sig);
      ok = false;
      break;
    }
    std::size_t got = 0, put = 0;
    if (int e = files.Read(in, buffer.data(), buffer.size(), &got)) {
      ok = failure(from, e);
      break;
    }
    if (got == 0) break;
    int e = files.Write(out, buffer.data(), got, &put);
    // A write that stops short without an error code is reported as a full disk.
    if (e || put < got) {
      ok = failure(to, e ? e : dos::kDiskFull);
      break;
    }
  }
  (void)files.Close(in);
  // A failing close also fails the copy, but an earlier message is kept.
  if (int e = files.Close(out); e && ok) ok = failure(to, e);
  return ok;
}

int MakeDirectories(Platform& pc, const std::string& path) {
  // "/a/b" gives "/a", then "/a/b"; starting at 1 keeps the root slash from yielding an empty
  // part.
  for (std::size_t cut = path.find('/', 1);; cut = path.find('/', cut + 1)) {
    const std::string part = path.substr(0, cut);
    std::vector<std::string> entries;
    if (pc.files().ListDirectory(part, &entries) != dos::kOk) {
      if (int e = pc.files().MakeDirectory(part)) return e;
    }
    if (cut == std::string::npos) return dos::kOk;
  }
}

}  // namespace talemo
