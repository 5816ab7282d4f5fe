# kx_add_test(NAME name SOURCES ... [LIBS ...] [LABELS ...])
# Builds one GoogleTest executable and registers its tests with CTest. Each run of it has a fresh
# $HOME of its own, so tests that make the user's folders never meet another run's files.
if(KX_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # The GUI-free test programs' entry point: each run works in a home folder of its own.
  add_library(kx_private_home_test_main STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../tests/support/private_home_main.cpp)
  target_link_libraries(kx_private_home_test_main PUBLIC GTest::gtest)
endif()

function(kx_add_test)
  if(NOT KX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS core)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kx_private_home_test_main)
  # A case that hangs fails after two minutes rather than holding the run for ctest's default.
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
endfunction()

# Runs a command on a virtual X server of its own, which picks its display number itself: tests
# started at one moment never race for one.
set(KX_VIRTUAL_DISPLAY bash ${CMAKE_CURRENT_LIST_DIR}/../tests/support/on_virtual_display.sh)

# kx_add_gui_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [SHARDS n] [BARE_DISPLAY why]
#                 [BUSY_CASES patterns])
# A GoogleTest executable that needs a display: CTest runs it whole under a private virtual X
# server of its own (KX_VIRTUAL_DISPLAY) with a window manager, as authors work, labelled gui
# unless told otherwise. With SHARDS, a long executable runs as n CTest tests side by side,
# name_1 .. name_n, each with its share of the cases (GoogleTest's sharding variables). With
# BARE_DISPLAY, its display has no window manager: why says what needs a bare X server. With
# BUSY_CASES (GoogleTest's filter patterns), the cases that make the machine busy themselves (busy
# loops beside the program) run as a test of their own, name_busy, which counts the processors
# they take so that the run puts nothing beside it; the others run beside the other tests.
# Each runs its cases one program at a time, for half a minute to a few minutes: a parallel run
# starts these first (KX_GUI_TEST_COST), and the short cases of the other tests fill the
# processors around them, so that the run does not end waiting on one started last.
set(KX_GUI_TEST_COST 60)
function(kx_add_gui_test)
  if(NOT KX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME;SHARDS;BARE_DISPLAY;BUSY_CASES" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS gui)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest)
  set(environment "KX_TEST_PROGRAM_DIR=${KX_PROGRAM_DIR};NO_AT_BRIDGE=1;GDK_BACKEND=x11")
  if(T_BARE_DISPLAY)
    list(APPEND environment "KX_BARE_DISPLAY=1")
  endif()
  if(T_BUSY_CASES)
    add_test(NAME ${T_NAME}_busy
      COMMAND ${KX_VIRTUAL_DISPLAY} $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME}_busy PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300 COST ${KX_GUI_TEST_COST}
      PROCESSORS 8 ENVIRONMENT "${environment};KX_CASES=${T_BUSY_CASES}")
    list(APPEND environment "KX_CASES=-${T_BUSY_CASES}")
  endif()
  if(NOT T_SHARDS)
    add_test(NAME ${T_NAME}
      COMMAND ${KX_VIRTUAL_DISPLAY} $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300 COST ${KX_GUI_TEST_COST}
      ENVIRONMENT "${environment}")
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE 0 ${last})
    math(EXPR number "${index} + 1")
    add_test(NAME ${T_NAME}_${number}
      COMMAND ${KX_VIRTUAL_DISPLAY} $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME}_${number} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300
      COST ${KX_GUI_TEST_COST} ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
