# Helpers that turn a source folder into a target. Sources are globbed so that adding
# a file to a subsystem folder needs no build-file edit.

# Where the operating systems differ, a folder holds one file per system behind one
# header: FooPosix.cpp and FooWin32.cpp (tests that hold on one system only:
# FooPosixTest.cpp). controller_sources() keeps the ones for the system being built for.

function(controller_sources out_var dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "Posix(Test)?\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "Win32(Test)?\\.cpp$")
  endif()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# controller_library(NAME DIR [DEPS ...]): a static library of the .cpp files in DIR.
function(controller_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  controller_sources(sources ${dir})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# controller_unit_tests(NAME DIR [DEPS ...]): one GoogleTest executable test_NAME from
# the .cpp files in DIR, registered with ctest under the label "unit".
function(controller_unit_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  controller_sources(sources ${dir})
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  controller_test_optimisation(test_${name})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The tests run as the programs do: UTF-8 code page, long paths.
  controller_windows_manifest(test_${name})
  # Under Wine the source tree is drive Z:.
  set(data_dir ${PROJECT_SOURCE_DIR}/tests/data)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    set(data_dir Z:${data_dir})
  endif()
  target_compile_definitions(test_${name} PRIVATE
    CONTROLLER_TEST_DATA_DIR="${data_dir}"
    CONTROLLER_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  # The journals of interrupted copies that tests leave go to the build folder, not
  # to the user's state folder.
  set(environment "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
  if(CMAKE_CROSSCOMPILING)
    # Discovery would run every test binary under the emulator at build time.
    add_test(NAME test_${name} COMMAND test_${name})
    set_tests_properties(test_${name} PROPERTIES LABELS unit ENVIRONMENT "${environment}")
  else()
    gtest_discover_tests(test_${name} PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60 ENVIRONMENT "${environment}")
  endif()
endfunction()

# controller_test_optimisation(TARGET): a test program's own code is compiled at -Og in
# the optimised builds. It drives the libraries, which keep the build's flags; its own
# code runs little and optimising it took most of the time the tests took to compile.
function(controller_test_optimisation target)
  target_compile_options(${target} PRIVATE
    $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>:-Og>)
endfunction()

# controller_windows_manifest(TARGET): on Windows, embeds a manifest that sets the
# process's code page to UTF-8, so that argv and every narrow file call carry UTF-8
# names, and lets paths be longer than 260 characters. MSVC merges a listed .manifest with the one it makes; MinGW's windres takes it
# as resource 1 of type RT_MANIFEST (24) through a one-line .rc.
function(controller_windows_manifest target)
  if(NOT WIN32)
    return()
  endif()
  set(CONTROLLER_MANIFEST_NAME ${target})
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-program.manifest.in ${manifest} @ONLY)
  if(MSVC)
    target_sources(${target} PRIVATE ${manifest})
  else()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc)
    file(WRITE ${rc} "1 24 \"${manifest}\"\n")
    target_sources(${target} PRIVATE ${rc})
  endif()
endfunction()
