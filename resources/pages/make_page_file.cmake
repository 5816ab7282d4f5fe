# Makes one browser's page template or run-time page from its shared UTF-8 source:
#   cmake -DSOURCE=in -DTARGET=out -DBROWSER=IE|NN -DICONV=/usr/bin/iconv -P make_page_file.cmake
# Lines beginning with "IE|" or "NN|" are kept (without those three characters) only for that
# browser; the result gets CR LF line ends and is converted to code page 932. A character that
# code page 932 lacks stops the build.
if(BROWSER STREQUAL "IE")
  set(other "NN")
elseif(BROWSER STREQUAL "NN")
  set(other "IE")
else()
  message(FATAL_ERROR "BROWSER must be IE or NN, not '${BROWSER}'")
endif()

file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
set(text "\n${text}")
string(REGEX REPLACE "\n${other}\\|[^\n]*" "" text "${text}")
string(REGEX REPLACE "\n${BROWSER}\\|" "\n" text "${text}")
string(SUBSTRING "${text}" 1 -1 text)
string(REPLACE "\n" "\r\n" text "${text}")

set(utf8 "${TARGET}.utf8")
file(WRITE "${utf8}" "${text}")
execute_process(COMMAND "${ICONV}" -f UTF-8 -t CP932 "${utf8}"
  OUTPUT_FILE "${TARGET}.tmp" RESULT_VARIABLE status ERROR_VARIABLE error)
file(REMOVE "${utf8}")
if(NOT status EQUAL 0)
  file(REMOVE "${TARGET}.tmp")
  message(FATAL_ERROR "${SOURCE}: cannot be written in code page 932: ${error}")
endif()
file(RENAME "${TARGET}.tmp" "${TARGET}")
