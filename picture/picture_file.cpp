// Finding the picture file through the DOS-name translation of the PC.
#include "picture/picture_file.h"

#include "platform/cp437.h"
#include "platform/dos_files.h"

namespace talemo {

bool FindPicture(std::string_view dos_name, const Environment& environment,
                 std::string* host_path) {
  return HostDosFiles(environment).PlainFile(dos_name, host_path);
}

std::string PrintableName(std::string_view dos_name) { return Cp437ToUtf8(dos_name); }

}  // namespace talemo
