# kx_add_benchmark(NAME name SOURCES ... [LIBS ...])
# Builds one Google Benchmark executable into build/benchmarks (run by scripts/bench, not by CTest).
# Its main (tests/support/benchmark_main.cpp) fails the run when a benchmark reports an error.
if(KX_BUILD_TESTS)
  find_package(benchmark REQUIRED)
  add_library(kx_benchmark_main STATIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support/benchmark_main.cpp)
  target_link_libraries(kx_benchmark_main PUBLIC benchmark::benchmark)
endif()

function(kx_add_benchmark)
  if(NOT KX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} kx_benchmark_main)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
