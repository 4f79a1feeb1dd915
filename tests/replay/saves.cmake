# SPDX-License-Identifier: GPL-3.0-or-later
# Saves in a game folder the player cannot write go to the per-user folder.
add_test(NAME save_fallback
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/save_fallback.sh
    $<TARGET_FILE:advrun> $<TARGET_FILE:engine_world_gen>)
set_tests_properties(save_fallback PROPERTIES TIMEOUT 60)
