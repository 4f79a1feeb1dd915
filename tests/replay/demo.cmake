# SPDX-License-Identifier: GPL-3.0-or-later
# The bundled demo world, compiled from its source by advtool and won by its
# walkthrough through the real player.
set(demo_world ${CMAKE_BINARY_DIR}/replay-worlds/demo)
add_test(NAME demo_world_build
         COMMAND advtool build ${CMAKE_SOURCE_DIR}/worlds/demo ${demo_world})
set_tests_properties(demo_world_build PROPERTIES FIXTURES_SETUP demo_world)
add_test(NAME demo_walkthrough
         COMMAND advrun --replay ${CMAKE_SOURCE_DIR}/worlds/demo/walkthrough.replay
                 --screenshots ${demo_world} ${demo_world})
set_tests_properties(demo_walkthrough PROPERTIES FIXTURES_REQUIRED demo_world)
