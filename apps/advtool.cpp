// SPDX-License-Identifier: GPL-3.0-or-later
// advtool: the authoring tool for worlds of the player.
#include "authoring/advtool.h"

#include <iostream>
#include <string_view>

#include "build_info.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << adv::VersionLine("advtool") << "\n";
    return 0;
  }
  return adv::authoring::RunAdvtool(argc, argv, std::cout, std::cerr);
}
