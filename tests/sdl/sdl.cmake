# The window backend: unit tests of its display-free parts, and end-to-end
# tests that drive the real window under Xvfb with xdotool.
add_executable(sdl_tests
  ${CMAKE_CURRENT_LIST_DIR}/unit/sdl_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/recorder_test.cpp)
target_link_libraries(sdl_tests PRIVATE adv_sdl adv_device
  GTest::gtest GTest::gtest_main)
gtest_discover_tests(sdl_tests DISCOVERY_TIMEOUT 60)
