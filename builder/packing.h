// Packing the text file into the archive file with LHA.EXE, and checking
// that it happened: the archiver's result is read, since a failed pack
// must not pass for a packed database.
#pragma once

#include <string_view>

#include "builder/build_state.h"

namespace talemo {

// COMPRESSION asks for packing when its first two characters, in
// capitals, are "ON".
bool PackingAsked(std::string_view compression);
// Runs the archiver; the exit status of the build: kBuilt when the archive
// holds the text file, kPackFailed when the text file stays unpacked.
int PackTextFile(BuildRun& run);

}  // namespace talemo
