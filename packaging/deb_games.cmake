# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it makes the .deb: Debian keeps the
# programs of a package of section games in /usr/games, so both move there
# from /usr/bin (advtool is the game's world editor), and the desktop entry
# names the program by its full path, since /usr/games is not on every PATH.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT EXISTS "${root}/bin/advrun")
  return()
endif()
file(MAKE_DIRECTORY "${root}/games")
foreach(program advrun advtool)
  file(RENAME "${root}/bin/${program}" "${root}/games/${program}")
endforeach()
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()
set(desktop "${root}/share/applications/advrun.desktop")
file(READ "${desktop}" entry)
string(REPLACE "\nExec=advrun " "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/advrun " entry
               "${entry}")
file(WRITE "${desktop}" "${entry}")
