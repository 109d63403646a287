# The Debian package of this build: made with CPack into a scratch folder,
# its files listed against what a desktop application installs, lintian with
# no errors, and the pages, menu entries and metadata valid under their own
# checkers. Run by ctest with -DBUILD_DIR=<the build tree> -DSOURCE_DIR=<the sources>.
set(scratch ${BUILD_DIR}/package-test)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${scratch}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs ${scratch}/kalmoth-rondely_*.deb)
list(LENGTH debs count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no package (${status}):\n${out}")
endif()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
set(expected
    ./usr/bin/kalmoth ./usr/bin/rondely ./usr/bin/lptview ./usr/bin/egapng
    ./usr/lib/kalmoth_rondely/kalmoth_rondely_sdl.so
    ./usr/share/man/man1/kalmoth.1.gz ./usr/share/man/man1/rondely.1.gz
    ./usr/share/man/man1/lptview.1.gz ./usr/share/man/man1/egapng.1.gz
    ./usr/share/applications/kalmoth.desktop ./usr/share/applications/rondely.desktop
    ./usr/share/metainfo/org.kalmothrondely.kalmoth.metainfo.xml
    ./usr/share/metainfo/org.kalmothrondely.rondely.metainfo.xml
    ./usr/share/doc/kalmoth-rondely/copyright ./usr/share/doc/kalmoth-rondely/changelog.Debian.gz)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected ./usr/share/icons/hicolor/${size}x${size}/apps/kalmoth.png
       ./usr/share/icons/hicolor/${size}x${size}/apps/rondely.png)
endforeach()
foreach(path IN LISTS expected)
  string(FIND "${listing}" " ${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not in the package: ${path}\n${listing}")
  endif()
endforeach()
# Nothing outside /usr, and nothing in the home or settings folders.
string(REGEX MATCH " \\./(etc|home|root|var|opt)/" outside "${listing}")
if(outside)
  message(FATAL_ERROR "the package installs outside /usr: ${outside}")
endif()
execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends)
foreach(library libsdl2 libpng16 libx11)
  string(FIND "${depends}" "${library}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the computed dependencies lack ${library}: ${depends}")
  endif()
endforeach()

# The installed files' own checkers, on the package's contents.
set(tree ${scratch}/tree)
execute_process(COMMAND dpkg-deb -x ${debs} ${tree} RESULT_VARIABLE status)
foreach(page kalmoth rondely lptview egapng)
  execute_process(COMMAND env LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l ${tree}/usr/share/man/man1/${page}.1.gz
                  OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man page ${page}(1): ${status}\n${warnings}")
  endif()
endforeach()
set(checks
    "desktop-file-validate\;${tree}/usr/share/applications/kalmoth.desktop\;${tree}/usr/share/applications/rondely.desktop"
    "appstreamcli\;validate\;--no-net\;${tree}/usr/share/metainfo/org.kalmothrondely.kalmoth.metainfo.xml\;${tree}/usr/share/metainfo/org.kalmothrondely.rondely.metainfo.xml"
    "lintian\;--fail-on\;error\;${debs}")
foreach(check IN LISTS checks)
  list(GET check 0 tool)
  find_program(found ${tool} NO_CACHE)
  if(NOT found)
    # The install script installs every checker; say plainly when one is missing.
    message(WARNING "SKIPPED: ${tool} is not installed (scripts/install-deps.sh installs it)")
    continue()
  endif()
  execute_process(COMMAND ${check} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} failed (${status}):\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${scratch})
