# kx_add_fuzzer(NAME name SOURCES ... [LIBS ...])
# Builds one libFuzzer target when KX_FUZZ is on (clang only). scripts/fuzz builds them in a
# separate clang build and runs each for a short time.
option(KX_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(KX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KX_FUZZ needs clang: configure with CXX=clang++ CC=clang")
endif()
if(KX_FUZZ)
  # Every library of the fuzz build is instrumented for coverage and checked by the sanitizers.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set_property(GLOBAL PROPERTY KX_FUZZERS "")

function(kx_add_fuzzer)
  if(NOT KX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
endfunction()
