# game_library(NAME SOURCES... [DEPS libs...])
# One static library per source folder; headers are included as "folder/File.h" from the repo root.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# game_test(NAME SOURCES... [DEPS libs...] [LABELS kinds...]): a GoogleTest executable registered
# with CTest. Its kind is one of unit (the default), render (needs a display), service (talks to
# a server on loopback) or fuzz, so `ctest -L <kind>` runs one kind.
function(game_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE GAME_ASSETS_DIR="${GAME_ASSETS_DIR}")
  set(env "")
  if("render" IN_LIST ARG_LABELS)
    # The GL driver's threads crash the leak checker's stop-the-world at exit; the code these
    # tests draw is leak-checked by the headless tests.
    set(env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0")
  endif()
  # SERIAL: tests that run whole games in real time, alone so the machine keeps their pace.
  set(serial "")
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}" ${env} ${serial})
endfunction()

# game_bench(NAME SOURCES... [DEPS libs...])
function(game_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE GAME_ASSETS_DIR="${GAME_ASSETS_DIR}")
endfunction()
