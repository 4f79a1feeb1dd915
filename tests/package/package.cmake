# SPDX-License-Identifier: GPL-3.0-or-later
# The installed package: staged with DESTDIR once (a fixture, removed again
# even when a test fails), then checked from the staging folder; the .deb is
# made and linted in a temporary folder of its own.
set(package_stage ${CMAKE_BINARY_DIR}/package-stage)
set(package_test bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh)
foreach(step install cleanup replays programs missing-world metadata manpages source deb)
  add_test(NAME package_${step}
           COMMAND ${package_test} ${step} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   ${package_stage} ${PROJECT_VERSION})
endforeach()
set_tests_properties(package_install PROPERTIES FIXTURES_SETUP package_stage)
set_tests_properties(package_cleanup PROPERTIES FIXTURES_CLEANUP package_stage)
set_tests_properties(package_replays package_programs package_missing-world package_metadata
                     package_manpages PROPERTIES FIXTURES_REQUIRED package_stage)
set_tests_properties(package_missing-world PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
# cpack installs the build tree again and lintian is slow on a busy machine.
set_tests_properties(package_deb PROPERTIES TIMEOUT 900)
