# One floor = one static library built from every source file below its folder.
# A floor includes only from the floors below it; `vantor_floor` takes those as DEPS.
set(VANTOR_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough)
if(VANTOR_WERROR)
  list(APPEND VANTOR_WARNINGS -Werror)
endif()

if(VANTOR_SANITIZE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Sanitizer instrumentation makes GCC's flow analysis see uninitialised reads that are not there.
    list(APPEND VANTOR_WARNINGS -Wno-maybe-uninitialized)
  endif()
  add_compile_options(-fsanitize=${VANTOR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VANTOR_SANITIZE})
endif()

if(VANTOR_FUZZ)
  # Every floor carries the coverage counters that guide the fuzzer; only the targets link its driver. Clang 14
  # cannot emit the function-type check beside those counters in some coroutine frames, so that one check is off.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

function(vantor_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${VANTOR_WARNINGS}>)
endfunction()

# vantor_floor(NAME DIR dir [EXCLUDE subdir...] [DEPS target...] [PRIVATE_DEPS target...] [DEFINES def...])
function(vantor_floor name)
  cmake_parse_arguments(F "" "DIR" "EXCLUDE;DEPS;PRIVATE_DEPS;DEFINES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${F_DIR}/*.cpp)
  foreach(ex ${F_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${F_DIR}/${ex}/")
  endforeach()
  if(NOT sources)
    # A floor with no sources yet still carries its place in the link order.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${F_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${F_DEPS} PRIVATE ${F_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE ${F_DEFINES})
  vantor_warnings(${name})
endfunction()

# vantor_test(NAME DIR dir DEPS target...): one GoogleTest program for a folder of tests.
function(vantor_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VANTOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  vantor_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${name})
endfunction()
