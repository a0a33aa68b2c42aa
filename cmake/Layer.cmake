# trevolo_sources(OUT dir...): every .cpp below the given folders (relative to the project root).
function(trevolo_sources out)
  set(srcs)
  foreach(d ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# trevolo_layer(NAME DIRS dir... [EXCLUDE dir...] DEPS target...)
# One static library from every .cpp below the given folders (relative to the project root),
# leaving out those below the EXCLUDE folders (another layer's folders inside them).
function(trevolo_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  trevolo_sources(srcs ${L_DIRS})
  foreach(x ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${x}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(vis PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(vis INTERFACE)
  endif()
  target_include_directories(${name} ${vis} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} ${vis} ${L_DEPS})
  if(srcs)
    target_compile_options(${name} PRIVATE ${TREVOLO_WARNINGS})
  endif()
endfunction()

# The precompiled header of every test executable: GoogleTest, GoogleMock, the JSON library and
# the standard headers most tests use. Compiled once, in trevolo_test_pch, and reused by each test
# executable, which therefore keeps the same compile options and definitions (-Winvalid-pch says
# when it could not be used).
set(TREVOLO_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
    <chrono> <filesystem> <functional> <memory> <string> <thread> <vector>)
# With the precompiled header GCC 12's optimizer reports out-of-bounds copies inside std::string's
# operator+ and over-reads in its copies at -O2 and above (false positives of GCC 12 in std::string code; the same sources
# without the header are clean). The tests leave those warnings out; the sanitizer runs
# check the tests' memory accesses instead.
set(TREVOLO_TEST_OPTIONS ${TREVOLO_WARNINGS} -Winvalid-pch -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
    -Wno-restrict)
function(trevolo_test_settings target)
  target_compile_options(${target} PRIVATE ${TREVOLO_TEST_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    TREVOLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TREVOLO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # ccache, where it is the launcher, caches a compile with a precompiled header only with this
  # sloppiness (the header's macros and time stamps are then left out of the cache key).
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# trevolo_tests(NAME DIRS dir... DEPS target...): one GoogleTest executable per test folder.
function(trevolo_tests name)
  cmake_parse_arguments(T "" "LABEL" "DIRS;DEPS" ${ARGN})
  trevolo_sources(srcs ${T_DIRS})
  if(NOT srcs)
    return()
  endif()
  if(NOT TARGET trevolo_test_pch)
    set(empty ${PROJECT_BINARY_DIR}/trevolo_test_pch.cpp)
    file(CONFIGURE OUTPUT ${empty} CONTENT "")
    add_library(trevolo_test_pch OBJECT ${empty})
    target_link_libraries(trevolo_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
    trevolo_test_settings(trevolo_test_pch)
    target_precompile_headers(trevolo_test_pch PRIVATE ${TREVOLO_TEST_PCH})
  endif()
  add_executable(${name} ${srcs})
  trevolo_test_settings(${name})
  target_precompile_headers(${name} REUSE_FROM trevolo_test_pch)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  set(label ${T_LABEL})
  if(NOT label)
    set(label unit)
  endif()
  if(TREVOLO_TSAN AND NOT label STREQUAL "window")   # window tests keep real-time budgets: not slowed down
    set(label tsan)
  endif()
  set(serial)
  if(label STREQUAL "window")   # real-time budgets: run alone, not beside a full parallel load
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} ${serial} ${TREVOLO_TEST_PROPERTIES} DISCOVERY_TIMEOUT 60)
endfunction()
