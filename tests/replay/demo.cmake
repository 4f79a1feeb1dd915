# SPDX-License-Identifier: GPL-3.0-or-later
# The bundled worlds, compiled from their sources by advtool, and played through
# the real player: each must pass advtool check cleanly and its walkthrough win
# with the full score. The demo also dies each way it can, and tours refusals.
foreach(bundled demo greek)
  set(world ${CMAKE_BINARY_DIR}/replay-worlds/${bundled})
  add_test(NAME ${bundled}_world_build
           COMMAND advtool build ${CMAKE_SOURCE_DIR}/worlds/${bundled} ${world})
  set_tests_properties(${bundled}_world_build PROPERTIES FIXTURES_SETUP ${bundled}_world)
  add_test(NAME ${bundled}_world_check COMMAND advtool check ${CMAKE_SOURCE_DIR}/worlds/${bundled})
endforeach()
# Walking past the Greek world's dog without the bone ends in a death, which
# check notes but does not count as a dead end.
set_tests_properties(demo_world_check greek_world_check PROPERTIES
                     PASS_REGULAR_EXPRESSION "(^|\n)0 errors, 0 warnings")
foreach(bundled demo greek)
  set(world ${CMAKE_BINARY_DIR}/replay-worlds/${bundled})
  add_test(NAME ${bundled}_walkthrough
           COMMAND advrun --replay ${CMAKE_SOURCE_DIR}/worlds/${bundled}/walkthrough.replay ${world})
  set_tests_properties(${bundled}_walkthrough PROPERTIES FIXTURES_REQUIRED ${bundled}_world)
endforeach()

set(demo_world ${CMAKE_BINARY_DIR}/replay-worlds/demo)
foreach(script demo_death_creature demo_death_turns demo_death_poison demo_death_edge
               demo_refusals)
  add_test(NAME ${script}
           COMMAND advrun --replay ${CMAKE_CURRENT_LIST_DIR}/${script}.replay ${demo_world})
  set_tests_properties(${script} PROPERTIES FIXTURES_REQUIRED demo_world)
endforeach()
add_test(NAME demo_save
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/demo_save.sh $<TARGET_FILE:advrun>
                 ${CMAKE_CURRENT_LIST_DIR}/demo_save.replay ${demo_world})
set_tests_properties(demo_save PROPERTIES FIXTURES_REQUIRED demo_world)
add_test(NAME readme_screenshots
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/readme_screenshots.sh $<TARGET_FILE:advrun>
                 ${CMAKE_SOURCE_DIR} ${demo_world} ${CMAKE_BINARY_DIR}/replay-worlds/greek)
set_tests_properties(readme_screenshots PROPERTIES FIXTURES_REQUIRED "demo_world;greek_world")
add_test(NAME greek_dog
         COMMAND advrun --replay ${CMAKE_CURRENT_LIST_DIR}/greek_dog.replay
                 ${CMAKE_BINARY_DIR}/replay-worlds/greek)
set_tests_properties(greek_dog PROPERTIES FIXTURES_REQUIRED greek_world)
