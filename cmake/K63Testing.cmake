include(GoogleTest)

# Test programs of one kind share one precompiled header (see K63Pch.cmake),
# made by a host program of that kind: a precompiled header is only used
# under the flags it was made with, and the tests are executables.
#   gtest  GoogleTest and the standard library
#   unit   gtest + the framework's non-window core (the default)
#   ui     unit + the framework's windows and Qt Widgets (LABEL ui)
set(K63_TEST_PCH_gtest ${K63_PCH_std} <gtest/gtest.h> <gmock/gmock.h>)
set(K63_TEST_PCH_unit ${K63_TEST_PCH_gtest} <win/windows.h> <afx/afx.h>)
# (Not Qt Test: it defines each test program's own build folder, which would
# make the header differ from program to program.)
set(K63_TEST_PCH_ui ${K63_TEST_PCH_unit} <afxui/afxwin.h>
  <QApplication> <QEvent> <QImage> <QString> <QWidget>)
set(K63_TEST_PCH_LIBS_gtest "")
set(K63_TEST_PCH_LIBS_unit afx)
set(K63_TEST_PCH_LIBS_ui afxui Qt6::Widgets)

# Test programs are compiled for debugging rather than speed: their own code
# takes little of a test's time, and the libraries they test keep the build
# type's optimisation. A source that needs speed sets its own -O and
# SKIP_PRECOMPILE_HEADERS (the shared header is made for -Og only).
# Their debug information is line tables only (-g1), as the libraries'.
set(K63_TEST_COMPILE_OPTIONS -Og -g1)

# The hosts are made here at the top, so no folder's own settings change
# their header.
foreach(kind gtest unit ui)
  add_executable(k63_test_pch_${kind} ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)
  target_link_libraries(k63_test_pch_${kind} PRIVATE ${K63_TEST_PCH_LIBS_${kind}} GTest::gtest GTest::gmock)
  target_compile_options(k63_test_pch_${kind} PRIVATE ${K63_TEST_COMPILE_OPTIONS})
  target_precompile_headers(k63_test_pch_${kind} PRIVATE ${K63_TEST_PCH_${kind}})
endforeach()

# Runs a command with a TMPDIR and HOME of its own, failing when it leaves
# files there.
set(K63_LEAVES_NOTHING ${CMAKE_SOURCE_DIR}/tests/support/leaves_nothing.sh)

# Every test has a time bound, so that a hang fails by the test's name
# instead of holding the whole run: far above the slowest honest run on
# two loaded cores. The sanitizers make everything a few times slower.
set(K63_TEST_SLOWDOWN 1)
if(K63_SANITIZE)
  set(K63_TEST_SLOWDOWN 4)
endif()
# k63_test_timeout(<var> <seconds>): the bound for a test whose honest runs
# take well under <seconds> in a plain build.
function(k63_test_timeout var seconds)
  math(EXPR bound "${seconds} * ${K63_TEST_SLOWDOWN}")
  set(${var} ${bound} PARENT_SCOPE)
endfunction()

# k63_add_test(<name> [LABEL unit|ui] [PCH gtest|unit|ui] [TIMEOUT seconds]
#              SOURCES ... LIBS ...)
# One test executable per library or subsystem. Every test runs with its own
# temporary registry file, folder and HOME (see tests/support/test_main.cpp).
# PCH defaults to the label's kind; a program that does not build on the
# framework names gtest. TIMEOUT (300 s, before the sanitizers' slowdown)
# bounds each of its tests.
function(k63_add_test name)
  cmake_parse_arguments(T "" "LABEL;PCH;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  k63_test_timeout(timeout ${T_TIMEOUT})
  k63_test_timeout(discovery 60)
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_PCH)
    set(T_PCH ${T_LABEL})
  endif()
  if(NOT TARGET k63_test_pch_${T_PCH})
    message(FATAL_ERROR "k63_add_test: no precompiled header kind '${T_PCH}'")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} k63_test_main GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM k63_test_pch_${T_PCH})
  target_compile_options(${name} PRIVATE ${K63_TEST_COMPILE_OPTIONS} -Winvalid-pch)
  # Test programs are built as unity sources (see K63Unity.cmake).
  set_property(GLOBAL APPEND PROPERTY K63_UNITY_TESTS ${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${timeout}
    DISCOVERY_TIMEOUT ${discovery})
endfunction()

# k63_add_bench(<name> SOURCES ... LIBS ... [SMOKE_FILTER regex]
#               [SMOKE_LOCK data]): built with the rest and by `make bench`.
# Outside a sanitized build it also runs as the test bench.<name> (LABEL
# bench): every case once, at the smallest sizes the program offers when
# K63_BENCH_SMOKE is set (or those SMOKE_FILTER picks), to show it still
# runs to the end. No time is judged. It runs with a TMPDIR and HOME of its
# own and fails when it leaves files there. Benchmarks that make the same
# data files name them in SMOKE_LOCK, so that they never run at once.
function(k63_add_bench name)
  cmake_parse_arguments(B "" "SMOKE_FILTER;SMOKE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  k63_bench_member(${name})
  if(NOT K63_SANITIZE)
    set(filter)
    if(B_SMOKE_FILTER)
      set(filter --benchmark_filter=${B_SMOKE_FILTER})
    endif()
    add_test(NAME bench.${name} COMMAND bash ${K63_LEAVES_NOTHING} $<TARGET_FILE:${name}>
             --benchmark_min_time=0.000001 ${filter})
    # The settings the benchmarks keep go to a registry file of their own,
    # not the user's.
    set_tests_properties(bench.${name} PROPERTIES LABELS bench
      ENVIRONMENT "K63_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen;K63_REGISTRY_FILE=${CMAKE_CURRENT_BINARY_DIR}/${name}.smoke.reg"
      TIMEOUT 600)
    if(B_SMOKE_LOCK)
      set_tests_properties(bench.${name} PROPERTIES RESOURCE_LOCK ${B_SMOKE_LOCK})
    endif()
  endif()
endfunction()

# k63_bench_member(<target>): a benchmark's helper program joins `make bench`.
function(k63_bench_member target)
  add_dependencies(bench ${target})
endfunction()

# k63_add_window_manager_run(<name> COMMAND ... [ENVIRONMENT ...] [TIMEOUT s]):
# tests that judge keys and focus on a real display run once more under a
# window manager (openbox, installed by the set-up), as on a desktop. The
# command starts its displays through tests/support/on_display.sh, which
# starts the manager that K63_WINDOW_MANAGER names.
function(k63_add_window_manager_run name)
  cmake_parse_arguments(W "" "TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 600)
  endif()
  k63_test_timeout(timeout ${W_TIMEOUT})
  add_test(NAME ${name}.UnderAWindowManager COMMAND ${W_COMMAND})
  set_tests_properties(${name}.UnderAWindowManager PROPERTIES
    LABELS ui TIMEOUT ${timeout} ENVIRONMENT "K63_WINDOW_MANAGER=openbox;${W_ENVIRONMENT}")
endfunction()

# k63_add_activating_manager_runs(<name> COMMAND ... [ENVIRONMENT ...]):
# tests that judge keys and focus run under a manager that activates the
# windows a program shows as they map and minimises a dialog without its
# owner (xfwm4): once as it comes, and once with its focus-stealing
# prevention on, as many of its users set it.
function(k63_add_activating_manager_runs name)
  cmake_parse_arguments(W "" "" "COMMAND;ENVIRONMENT" ${ARGN})
  k63_test_timeout(timeout 600)
  set(manager "K63_WINDOW_MANAGER=${CMAKE_SOURCE_DIR}/tests/support/xfwm4_manager.sh")
  foreach(run UnderAManagerThatActivatesNewWindows UnderAManagerThatPreventsFocusStealing)
    set(prevention 0)
    if(run STREQUAL "UnderAManagerThatPreventsFocusStealing")
      set(prevention 1)
    endif()
    add_test(NAME ${name}.${run} COMMAND ${W_COMMAND})
    set_tests_properties(${name}.${run} PROPERTIES LABELS ui TIMEOUT ${timeout}
      ENVIRONMENT "${manager};K63_XFWM4_PREVENT_FOCUS_STEALING=${prevention};${W_ENVIRONMENT}")
  endforeach()
endfunction()

# k63_add_slow_flush_run(<program target> <test name>): a test that times
# its program runs once more with every flush to disk 250 ms slower, as on
# a busy disk (tests/support/slow_flush.cpp), to show that it judges the
# program and not the disk. Not in a sanitized build: the sanitizers'
# runtime must come first among the libraries a program loads.
function(k63_add_slow_flush_run target test)
  if(K63_SANITIZE)
    return()
  endif()
  k63_test_timeout(timeout 300)
  add_test(NAME ${test}.WithSlowFlushes COMMAND $<TARGET_FILE:${target}> --gtest_filter=${test})
  set_tests_properties(${test}.WithSlowFlushes PROPERTIES LABELS unit TIMEOUT ${timeout}
    ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:k63_slow_flush>")
endfunction()
