# SPDX-License-Identifier: GPL-3.0-or-later
# Included by the install script: writes the desktop entry and the manual
# pages for the prefix being installed to, and installs them (DESTDIR is
# honoured by file(INSTALL)).
foreach(var ADV_DATADIR ADV_MANDIR)
  if(IS_ABSOLUTE "${${var}}")
    set(${var}_FULL "${${var}}")
  else()
    set(${var}_FULL "${CMAKE_INSTALL_PREFIX}/${${var}}")
  endif()
endforeach()
set(ADV_WORLDS_DIR "${ADV_DATADIR_FULL}/advrun/worlds")
set(ADV_DEMO_WORLD "${ADV_WORLDS_DIR}/demo")
set(ADV_DOC_DIR "${ADV_DATADIR_FULL}/doc/advrun")

# A folder of its own per destination: cpack and a staged install may run at once.
string(MD5 destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(ADV_OUT "${ADV_OUT}/${destination}")
file(MAKE_DIRECTORY "${ADV_OUT}")
configure_file("${ADV_SRC}/advrun.desktop.in" "${ADV_OUT}/advrun.desktop" @ONLY)
file(INSTALL "${ADV_OUT}/advrun.desktop" DESTINATION "${ADV_DATADIR_FULL}/applications")

# Manual pages are gzipped as Debian keeps them; man reads either.
foreach(page advrun.6 advtool.1)
  configure_file("${ADV_SRC}/${page}.in" "${ADV_OUT}/${page}" @ONLY)
  execute_process(COMMAND "${ADV_GZIP}" -9nf "${ADV_OUT}/${page}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed")
  endif()
  string(REGEX REPLACE ".*\\." "" section "${page}")
  file(INSTALL "${ADV_OUT}/${page}.gz" DESTINATION "${ADV_MANDIR_FULL}/man${section}")
endforeach()
