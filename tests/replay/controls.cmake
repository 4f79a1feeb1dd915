# SPDX-License-Identifier: GPL-3.0-or-later
# The added controls (keys, lists that can be left, the help) through the
# real player, each script in its own fresh world; and the original controls
# kept by scripts without `classic off` and by --classic.
foreach(script controls_moves controls_lists controls_classic)
  add_test(NAME ${script}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/controls_replay.sh $<TARGET_FILE:advrun>
      $<TARGET_FILE:engine_world_gen> ${CMAKE_CURRENT_LIST_DIR}/${script}.replay)
  set_tests_properties(${script} PROPERTIES TIMEOUT 60)
endforeach()
# --classic wins over a script's `classic off`.
add_test(NAME controls_classic_forced
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/controls_replay.sh $<TARGET_FILE:advrun>
    $<TARGET_FILE:engine_world_gen> ${CMAKE_CURRENT_LIST_DIR}/controls_classic_off.replay --classic)
set_tests_properties(controls_classic_forced PROPERTIES TIMEOUT 60)
