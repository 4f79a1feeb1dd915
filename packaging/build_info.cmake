# SPDX-License-Identifier: GPL-3.0-or-later
# Run at every build (cmake -P): writes OUT, the header naming the version and,
# in a git checkout, the commit. The file is replaced only when its text
# changes, so a build without new commits recompiles nothing. Without git or
# outside a checkout (a source tarball) the commit is simply left out.
set(commit "")
if(GIT AND EXISTS "${SRC}/.git")
  execute_process(COMMAND "${GIT}" -C "${SRC}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    set(commit "")
  endif()
  if(commit)
    execute_process(COMMAND "${GIT}" -C "${SRC}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND NOT changes STREQUAL "")
      string(APPEND commit "-dirty")
    endif()
  endif()
endif()
file(WRITE "${OUT}.tmp"
     "// Generated at build time by packaging/build_info.cmake.\n"
     "#define ADV_VERSION \"${VERSION}\"\n"
     "#define ADV_GIT_COMMIT \"${commit}\"\n"
     "#define ADV_BIN_TO_DATA \"${BIN_TO_DATA}\"\n"
     "#define ADV_FULL_DATADIR \"${FULL_DATADIR}\"\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
