# The Windows cross-build's libraries. Debian ships no mingw builds of them, so the
# header-only ones are taken from the host's headers through a folder that holds only
# those headers (the host's /usr/include itself would shadow mingw's C library), pugixml
# is compiled from Debian's source package (fetched by scripts/windows-deps.sh), and
# GoogleTest from Debian's source in /usr/src/googletest.

set(CONTROLLER_PUGIXML_SOURCE_DIR "" CACHE PATH "Unpacked pugixml source package")

set(cross_include ${CMAKE_BINARY_DIR}/cross-include)
file(MAKE_DIRECTORY ${cross_include})
foreach(header_dir CLI nlohmann)
  if(NOT EXISTS ${cross_include}/${header_dir})
    file(CREATE_LINK /usr/include/${header_dir} ${cross_include}/${header_dir} SYMBOLIC)
  endif()
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${cross_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${cross_include})

if(NOT EXISTS ${CONTROLLER_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
  message(FATAL_ERROR "CONTROLLER_PUGIXML_SOURCE_DIR must name the unpacked pugixml source "
                      "(scripts/windows-deps.sh fetches it)")
endif()
add_library(pugixml_cross STATIC ${CONTROLLER_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
target_include_directories(pugixml_cross SYSTEM PUBLIC ${CONTROLLER_PUGIXML_SOURCE_DIR}/src)
target_compile_options(pugixml_cross PRIVATE -w)
add_library(pugixml::pugixml ALIAS pugixml_cross)

if(CONTROLLER_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)  # defines GTest::gtest and the rest
endif()
