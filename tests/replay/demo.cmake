# SPDX-License-Identifier: GPL-3.0-or-later
# The bundled worlds, compiled from their sources by advtool, and played through
# the real player: each must pass advtool check cleanly and its walkthrough win.
foreach(bundled demo greek)
  set(world ${CMAKE_BINARY_DIR}/replay-worlds/${bundled})
  add_test(NAME ${bundled}_world_build
           COMMAND advtool build ${CMAKE_SOURCE_DIR}/worlds/${bundled} ${world})
  set_tests_properties(${bundled}_world_build PROPERTIES FIXTURES_SETUP ${bundled}_world)
  add_test(NAME ${bundled}_world_check COMMAND advtool check ${CMAKE_SOURCE_DIR}/worlds/${bundled})
  set_tests_properties(${bundled}_world_check PROPERTIES
                       PASS_REGULAR_EXPRESSION "(^|\n)0 errors, 0 warnings")
  add_test(NAME ${bundled}_walkthrough
           COMMAND advrun --replay ${CMAKE_SOURCE_DIR}/worlds/${bundled}/walkthrough.replay ${world})
  set_tests_properties(${bundled}_walkthrough PROPERTIES FIXTURES_REQUIRED ${bundled}_world)
endforeach()
