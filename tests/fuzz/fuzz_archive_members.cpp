// Fuzz target: the member headers of an archive file as the starter and
// the updater read them (for the unpack cache and the skipped-member
// warnings), without unpacking.
#include "database/archive_members.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemo::fuzzing::EnterScratchDirectory();
  talemo::fuzzing::WriteFile("DB.DBC", std::string_view(reinterpret_cast<const char*>(data), size));
  static talemo::FixedEnvironment environment;
  static talemo::HostDosFiles files(environment);
  std::vector<talemo::ArchiveMember> members;
  std::string problem;
  if (talemo::ReadArchiveMembers(files, "DB.DBC", &members, &problem))
    (void)talemo::SkippedMemberWarnings("DB.DBC", members, "DB.DB");
  return 0;
}
