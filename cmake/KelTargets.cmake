# Helpers shared by every module's CMakeLists.

# Warnings for our own code only, added PRIVATE so they never leak to users of a target.
# They are errors where they guard the project (scripts/test.sh and CI turn KEL_WERROR on);
# a user's build with a newer compiler or another optimisation level only shows them.
option(KEL_WERROR "Treat warnings in the project's own code as errors" OFF)
function(kel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter $<$<BOOL:${KEL_WERROR}>:-Werror>)
endfunction()

# A test's limit guards against a hang, not a slow run: the sanitized builds run the same
# work several times slower (the race detector about five times), so their limits grow.
if(KEL_SANITIZE STREQUAL "thread")
  set(KEL_TEST_TIME_SCALE 5)
elseif(KEL_SANITIZE STREQUAL "address")
  set(KEL_TEST_TIME_SCALE 2)
else()
  set(KEL_TEST_TIME_SCALE 1)
endif()

# kel_test_timeout(OUT SECONDS): the limit of a test that takes well under SECONDS in the
# plain build, for this build.
function(kel_test_timeout out seconds)
  if(NOT seconds)
    set(seconds 120)
  endif()
  math(EXPR seconds "${seconds} * ${KEL_TEST_TIME_SCALE}")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# kel_add_test(NAME SOURCES ... LIBS ... [TIMEOUT seconds])
# One GoogleTest executable per library target, registered with CTest as one test. Its
# temporary files go to a folder of its own (TestSupport/TempRoot).
function(kel_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} KelTestTempRoot GTest::gtest GTest::gtest_main GTest::gmock)
  kel_warnings(${name})
  kel_test_timeout(ARG_TIMEOUT "${ARG_TIMEOUT}")
  add_test(NAME ${name} COMMAND ${name} --gtest_death_test_style=threadsafe)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# kel_add_benchmark(NAME SOURCES ... LIBS ... [DISPLAY]): built with the tests.
# BenchCompare supplies main and prints the ratios a benchmark declares with BENCH_COMPARE.
# The test NAMERuns (label "bench") runs the whole program once with a minimal time, so
# a bench that aborts or reports an error fails the suite; its figures mean nothing
# there, and its files go to a scratch folder removed when it passes (run-bench.sh);
# the sanitized builds leave it out (their runs would be slow, and the benches
# keep their set-ups alive to the end). DISPLAY: the program needs an X display and
# runs under a private Xvfb server with the display tests' environment; however it is
# started, it draws with the display tests' renderer thread count unless LP_NUM_THREADS
# names another, and states the count (BenchRenderer.cpp). (Debian 12's libbenchmark
# 1.7 takes the minimal time as plain seconds.)
function(kel_add_benchmark name)
  cmake_parse_arguments(ARG "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} BenchCompare)
  kel_warnings(${name})
  if(ARG_DISPLAY)
    target_sources(${name} PRIVATE ${KEL_CMAKE_DIR}/BenchRenderer.cpp)
    target_compile_definitions(${name} PRIVATE KEL_RENDERER_THREADS="${KEL_RENDERER_THREADS}")
  endif()
  if(KEL_SANITIZE)
    return()
  endif()
  set(command $<TARGET_FILE:${name}> --benchmark_min_time=0.001)
  set(environment "ALSOFT_DRIVERS=null")
  set(processors 1)
  if(ARG_DISPLAY)
    set(command ${KEL_RUN_WITH_XVFB} ${command})
    list(APPEND environment ${KEL_DISPLAY_TEST_ENVIRONMENT})
    set(processors ${KEL_DISPLAY_TEST_PROCESSORS})
  endif()
  add_test(NAME ${name}Runs COMMAND ${KEL_CMAKE_DIR}/run-bench.sh ${command})
  set_tests_properties(${name}Runs PROPERTIES TIMEOUT 900 LABELS bench ENVIRONMENT "${environment}"
                                              PROCESSORS ${processors})
endfunction()

set(KEL_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KEL_RUN_WITH_XVFB ${KEL_CMAKE_DIR}/run-with-xvfb.sh)
# What a display test runs with: Mesa's software renderer, no leak reports for libX11's
# own allocations that live until exit, and the build's slowness for the screen tests'
# own limits.
# Each display test has a bounded share of the machine, which CTest counts against -j:
# the renderer starts one thread per core by default, so that tests run side by side
# oversubscribed the machine by themselves. One rendering thread beside the program's
# own is what KEL_DISPLAY_TEST_PROCESSORS reserves; the display benches draw with the
# same count (KEL_RENDERER_THREADS).
set(KEL_RENDERER_THREADS 1)
set(KEL_DISPLAY_TEST_PROCESSORS 2)
set(KEL_DISPLAY_TEST_ENVIRONMENT
    "LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=${KEL_RENDERER_THREADS}"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan-display.supp:print_suppressions=0"
    "KEL_TEST_TIME_SCALE=${KEL_TEST_TIME_SCALE}")

# kel_add_display_test(NAME SOURCES ... LIBS ... [TIMEOUT seconds]): a GoogleTest
# executable that needs an X display; CTest runs it under a private Xvfb server.
function(kel_add_display_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} KelTestTempRoot GTest::gtest GTest::gtest_main GTest::gmock)
  kel_warnings(${name})
  if(KEL_SANITIZE STREQUAL "address")
    target_sources(${name} PRIVATE ${KEL_CMAKE_DIR}/DisplayTestLeakCheck.cpp)
  endif()
  kel_test_timeout(ARG_TIMEOUT "${ARG_TIMEOUT}")
  add_test(NAME ${name}
           COMMAND ${KEL_RUN_WITH_XVFB} $<TARGET_FILE:${name}> --gtest_death_test_style=threadsafe)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${KEL_DISPLAY_TEST_ENVIRONMENT}" PROCESSORS ${KEL_DISPLAY_TEST_PROCESSORS})
endfunction()

# kel_keep_libraries_loaded(): in the address-sanitized build, links KeepLibrariesLoaded.c
# (and Mesa's LLVM, see below) into every executable of the tree (called once, after all
# folders are added, so a new executable cannot be missed). The leak check then sees what libraries loaded at run time
# still hold, and its verdict does not depend on which optional libraries are installed.
function(kel_collect_executables dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kel_collect_executables(${sub} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(kel_keep_libraries_loaded)
  if(NOT KEL_SANITIZE STREQUAL "address")
    return()
  endif()
  add_library(KelKeepLibrariesLoaded OBJECT ${KEL_CMAKE_DIR}/KeepLibrariesLoaded.c)
  # Build plumbing of the sanitized build, in no layer.
  set_target_properties(KelKeepLibrariesLoaded PROPERTIES KEL_NO_LAYER TRUE)
  kel_collect_executables(${PROJECT_SOURCE_DIR} executables)
  kel_mesa_llvm_library(llvm)
  foreach(exe IN LISTS executables)
    target_link_libraries(${exe} PRIVATE KelKeepLibrariesLoaded)
    if(llvm)
      target_link_libraries(${exe} PRIVATE "-Wl,--push-state,--no-as-needed" ${llvm} "-Wl,--pop-state")
    endif()
  endforeach()
endfunction()

# kel_mesa_llvm_library(out): the LLVM library that Mesa's software driver loads, or empty.
# The sanitized build loads it with the program: a library loaded at run time gets its
# thread-local block from malloc, and the leak checker takes a block that happens to start
# 16 bytes into a page for an old C library's header and reads garbage from it ("Tracer
# caught signal 11", now and then, under load). Loaded at start its block is static.
function(kel_mesa_llvm_library out)
  set(${out} "" PARENT_SCOPE)
  find_file(KEL_MESA_SOFTWARE_DRIVER swrast_dri.so
            PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib64/dri /usr/lib/dri NO_DEFAULT_PATH)
  if(NOT KEL_MESA_SOFTWARE_DRIVER)
    return()
  endif()
  execute_process(COMMAND ldd ${KEL_MESA_SOFTWARE_DRIVER} OUTPUT_VARIABLE deps ERROR_QUIET)
  if(deps MATCHES "libLLVM[^ \t]* => ([^ \t]+)")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()
