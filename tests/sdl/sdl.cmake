# SPDX-License-Identifier: GPL-3.0-or-later
# The window backend: unit tests of its display-free parts, and end-to-end
# tests that drive the real window under Xvfb with xdotool.
add_executable(sdl_tests
  ${CMAKE_CURRENT_LIST_DIR}/unit/sdl_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/recorder_test.cpp)
target_link_libraries(sdl_tests PRIVATE adv_sdl adv_device adv_speech
  GTest::gtest GTest::gtest_main)
gtest_discover_tests(sdl_tests DISCOVERY_TIMEOUT 60)

add_executable(sdl_smoke ${CMAKE_CURRENT_LIST_DIR}/smoke_device.cpp)
target_link_libraries(sdl_smoke PRIVATE adv_sdl adv_device adv_speech)
add_executable(sdl_png_check ${CMAKE_CURRENT_LIST_DIR}/png_check.cpp)
target_link_libraries(sdl_png_check PRIVATE PNG::PNG)
add_executable(sdl_tone_check ${CMAKE_CURRENT_LIST_DIR}/tone_check.cpp)
# libx11-dev comes with libsdl2-dev.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(sdl_xtool ${CMAKE_CURRENT_LIST_DIR}/x_tool.cpp)
target_link_libraries(sdl_xtool PRIVATE PkgConfig::X11 PNG::PNG)

add_test(NAME sdl_window_smoke
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke_test.sh
    $<TARGET_FILE:sdl_smoke> $<TARGET_FILE:sdl_png_check> $<TARGET_FILE:sdl_xtool>
    $<TARGET_FILE:sdl_tone_check>)
set_tests_properties(sdl_window_smoke PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)

add_executable(sdl_window_world ${CMAKE_CURRENT_LIST_DIR}/window_world.cpp)
target_link_libraries(sdl_window_world PRIVATE adv_world)
target_include_directories(sdl_window_world PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

add_test(NAME sdl_window_game
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh
    $<TARGET_FILE:advrun> $<TARGET_FILE:sdl_window_world>
    $<TARGET_FILE:sdl_png_check> $<TARGET_FILE:sdl_xtool>)
set_tests_properties(sdl_window_game PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

add_test(NAME sdl_window_autosave
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/autosave_test.sh
    $<TARGET_FILE:advrun> $<TARGET_FILE:sdl_window_world> $<TARGET_FILE:sdl_xtool>)
set_tests_properties(sdl_window_autosave PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)

add_test(NAME sdl_window_speech
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/speech_test.sh
    $<TARGET_FILE:advrun> $<TARGET_FILE:sdl_window_world> $<TARGET_FILE:sdl_xtool>)
set_tests_properties(sdl_window_speech PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
