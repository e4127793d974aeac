// TAL_PIC: shows a picture on the controlling terminal and waits for a key.
#include <iostream>
#include <string>
#include <vector>

#include "picture/tal_pic.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  talemo::HostEnvironment environment;
  talemo::PictureOptions options;
  options.search_path = environment.Get("PATH").value_or("");
  return talemo::TalPicMain(args, environment, options, std::cout, std::cerr);
}
