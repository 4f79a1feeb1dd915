# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's replays through the real player: each script plays in its own
# freshly generated copy of the engine world (saved games stay apart).
add_executable(engine_world_gen ${CMAKE_CURRENT_LIST_DIR}/engine_world_gen.cpp)
target_link_libraries(engine_world_gen PRIVATE adv_world)
target_include_directories(engine_world_gen PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

foreach(script engine_walk engine_save)
  set(world ${CMAKE_BINARY_DIR}/replay-worlds/${script})
  add_test(NAME ${script}_world COMMAND engine_world_gen ${world})
  set_tests_properties(${script}_world PROPERTIES FIXTURES_SETUP ${script}_world)
  add_test(NAME ${script}
           COMMAND advrun --replay ${CMAKE_CURRENT_LIST_DIR}/${script}.replay ${world})
  set_tests_properties(${script} PROPERTIES FIXTURES_REQUIRED ${script}_world)
endforeach()
