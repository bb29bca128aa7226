# cmake -P: the loop finder behind the configure-time library check, on small graphs.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/LibraryGraph.cmake)

function(expect_loop name expected)
  game_find_library_loop(found ${ARGN})
  if(NOT "${found}" STREQUAL "${expected}")
    message(FATAL_ERROR "${name}: expected loop [${expected}], found [${found}]")
  endif()
endfunction()

# A tree with a shared base: nothing left over.
set(GAME_GRAPH_EDGES_app data ui)
set(GAME_GRAPH_EDGES_data rows core)
set(GAME_GRAPH_EDGES_ui core)
set(GAME_GRAPH_EDGES_rows types)
set(GAME_GRAPH_EDGES_types)
set(GAME_GRAPH_EDGES_core external_package)
expect_loop("tree" "" app data ui rows types core)

# Two libraries that need each other, and one above them that cannot be ordered either.
set(GAME_GRAPH_EDGES_data services core)
set(GAME_GRAPH_EDGES_services data core)
expect_loop("two-library loop" "app;data;services" app data ui services core)

# A loop three long, found whatever order the libraries are listed in.
set(GAME_GRAPH_EDGES_a b)
set(GAME_GRAPH_EDGES_b c)
set(GAME_GRAPH_EDGES_c a)
set(GAME_GRAPH_EDGES_d)
expect_loop("three-library loop" "c;b;a" d c b a)

# A library that links itself.
set(GAME_GRAPH_EDGES_self self)
expect_loop("self link" "self" self d)
