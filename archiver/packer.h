// The move command: packs one file into a new archive and removes the file once the archive is in
// place.
#pragma once

#include <string>

#include "status.h"

namespace lha {

// `archive_name` and `file_name` as given on the command line (DOS names allowed). On failure the
// file is untouched and no archive (nor any half of one) is left under the archive's name.
Status PackFile(const std::string& archive_name, const std::string& file_name);

}  // namespace lha
