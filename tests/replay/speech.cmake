# SPDX-License-Identifier: GPL-3.0-or-later
# Reading aloud and the text log through the real player.
add_test(NAME speech_log
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/speech_log.sh
    $<TARGET_FILE:advrun> $<TARGET_FILE:engine_world_gen> ${CMAKE_CURRENT_LIST_DIR}/speech.replay
    ${CMAKE_CURRENT_LIST_DIR}/speech_comforts.replay)
set_tests_properties(speech_log PROPERTIES TIMEOUT 60)
