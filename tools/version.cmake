# Writes the header OUT that defines VORN_VERSION (VERSION) and VORN_COMMIT: the commit that
# SOURCE_DIR holds, with "-dirty" after it when tracked files differ from it, or empty when
# SOURCE_DIR is not a git checkout (a source archive) or git is missing. Rewrites OUT only when
# its text changes, so that a build from an unchanged checkout compiles nothing again.
#
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P tools/version.cmake
set(commit "")
find_program(git_program git)
if(git_program AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${git_program}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND "${git_program}" -C "${SOURCE_DIR}" status --porcelain
                            --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET)
    if(NOT changes STREQUAL "")
      string(APPEND commit "-dirty")
    endif()
  endif()
endif()

set(text "#define VORN_VERSION \"${VERSION}\"\n#define VORN_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT text STREQUAL old)
  file(WRITE "${OUT}" "${text}")
endif()
