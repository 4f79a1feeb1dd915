// SPDX-License-Identifier: GPL-3.0-or-later
// advtool: the authoring tool for worlds of the player.
#include "authoring/advtool.h"

#include <iostream>

int main(int argc, char** argv) {
  return adv::authoring::RunAdvtool(argc, argv, std::cout, std::cerr);
}
