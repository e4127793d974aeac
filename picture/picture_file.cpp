// Finding the picture file through the DOS-name translation of the PC.
#include "picture/picture_file.h"

#include <sys/stat.h>

#include "platform/cp437.h"
#include "platform/dos_files.h"

namespace talemo {

bool FindPicture(std::string_view dos_name, const Environment& environment,
                 std::string* host_path) {
  HostDosFiles files(environment);
  std::string path;
  if (files.Translate(dos_name, &path) != 0) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *host_path = path;
  return true;
}

std::string PrintableName(std::string_view dos_name) { return Cp437ToUtf8(dos_name); }

}  // namespace talemo
