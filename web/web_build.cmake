# The web page's programs, built with Emscripten by a build of their own
# (web/CMakeLists.txt) inside this one, so that the font tables this build
# makes serve both. `make web` builds the target web_programs; a build with
# tests builds it always, for the page's test. The page is gathered in
# ${CMAKE_BINARY_DIR}/web: index.html, page.js and the two programs.
find_program(EMCMAKE_PROGRAM emcmake)
if(NOT EMCMAKE_PROGRAM)
  message(STATUS "emcmake not found: no web programs (scripts/install-deps.sh installs emscripten)")
  return()
endif()
include(ExternalProject)
if(KALMOTH_TESTS)
  set(web_in_all "")
else()
  set(web_in_all EXCLUDE_FROM_ALL TRUE)
endif()
# Debian's Emscripten finds its JavaScript parser (node-acorn) through NODE_PATH.
set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# A debug build (make test's) needs correct page programs for the page's test,
# not fast ones: -O1 takes a quarter less compiling than the release's -O3.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(web_optimize "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-O1)
else()
  set(web_optimize "")
endif()
# Under make the web build shares make's job slots; other build tools are
# given WEB_BUILD_JOBS (make test passes its JOBS).
if(CMAKE_GENERATOR MATCHES "Make")
  set(web_build_command $(MAKE))
else()
  cmake_host_system_information(RESULT logical_cores QUERY NUMBER_OF_LOGICAL_CORES)
  set(WEB_BUILD_JOBS ${logical_cores} CACHE STRING "Jobs of the web build under a build tool other than make")
  set(web_build_command ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${WEB_BUILD_JOBS})
endif()
ExternalProject_Add(web_programs
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/web
  BINARY_DIR ${CMAKE_BINARY_DIR}/web-build
  CONFIGURE_COMMAND ${web_env} ${EMCMAKE_PROGRAM} ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR}/web -B <BINARY_DIR>
                    -DCMAKE_BUILD_TYPE=Release ${web_optimize} -DFONT_DATA_CPP=${CMAKE_BINARY_DIR}/surface/font_data.cpp
  BUILD_COMMAND ${web_env} ${web_build_command}
  INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js
          <BINARY_DIR>/kalmoth.js <BINARY_DIR>/kalmoth.wasm <BINARY_DIR>/rondely.js <BINARY_DIR>/rondely.wasm
          ${CMAKE_BINARY_DIR}/web
  BUILD_ALWAYS TRUE
  DEPENDS font_data
  ${web_in_all})
