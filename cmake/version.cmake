# Writes the version header: the product's version and the git commit the
# build was made from ("unknown" outside a git checkout). The file is replaced
# only when its text changes, so a build without a new commit recompiles
# nothing.
execute_process(COMMAND git -C "${VL_SOURCE}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "#pragma once\n// Made by the build (cmake/version.cmake).\n#define PORT_VERSION \"${VL_VERSION}\"\n#define PORT_COMMIT \"${commit}\"\n")
if(EXISTS "${VL_OUT}")
  file(READ "${VL_OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${VL_OUT}" "${text}")
endif()
